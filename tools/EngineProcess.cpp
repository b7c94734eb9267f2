// Child processes with pipes: fork, exec through the shell, poll with a deadline.
#include "EngineProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>

namespace tarnvik {

bool TEngineProcess::Start(const std::string& command, std::string* error) {
    Close(0);
    // A write to an engine that has ended must fail, not end this program.
    std::signal(SIGPIPE, SIG_IGN);
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0) {
        if (error) *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        if (error) *error = std::string("pipe: ") + std::strerror(errno);
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        if (error) *error = std::string("fork: ") + std::strerror(errno);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) close(fd);
        return false;
    }
    if (pid == 0) {
        setpgid(0, 0);
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    setpgid(pid, pid);  // also here, so that the group exists before any kill
    close(toChild[0]);
    close(fromChild[1]);
    Pid = pid;
    ToEngine = toChild[1];
    FromEngine = fromChild[0];
    Pending.clear();
    OutputClosed = false;
    return true;
}

bool TEngineProcess::Send(std::string_view line) {
    if (ToEngine < 0) return false;
    std::string text(line);
    text += '\n';
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(ToEngine, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

TEngineProcess::TReadResult TEngineProcess::ReadLine(std::string& line, TClock::time_point deadline) {
    for (;;) {
        const std::size_t end = Pending.find('\n');
        if (end != std::string::npos) {
            line.assign(Pending, 0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Pending.erase(0, end + 1);
            return TReadResult::Line;
        }
        if (OutputClosed || FromEngine < 0) return TReadResult::Closed;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
        if (left <= 0) return TReadResult::Timeout;
        pollfd pfd{FromEngine, POLLIN, 0};
        const int ready = poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) return TReadResult::Closed;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(FromEngine, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            OutputClosed = true;
            continue;
        }
        Pending.append(buffer, static_cast<std::size_t>(n));
    }
}

void TEngineProcess::Close(int graceMs) {
    if (Pid <= 0) return;
    if (graceMs > 0) Send("quit");
    if (ToEngine >= 0) close(ToEngine);
    ToEngine = -1;
    const auto deadline = TClock::now() + std::chrono::milliseconds(graceMs);
    int status = 0;
    bool reaped = waitpid(Pid, &status, WNOHANG) == Pid;
    while (!reaped && TClock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        reaped = waitpid(Pid, &status, WNOHANG) == Pid;
    }
    if (!reaped) {
        kill(-Pid, SIGKILL);
        waitpid(Pid, &status, 0);
    }
    if (FromEngine >= 0) close(FromEngine);
    FromEngine = -1;
    Pid = -1;
    Pending.clear();
}

}  // namespace tarnvik
