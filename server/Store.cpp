/*
 * Runs database jobs on one thread and hands their completions back to the thread of the context
 * object. Submit queues a job, Loop takes the queue in batches, RunBatch writes a batch, and a
 * byte through a pipe calls Deliver on the other side. One mutex guards the queue, the stop flag
 * and the finished completions. Start must succeed before jobs can run, and Stop lets the queue
 * empty before it joins the thread.
 */
#include "Store.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace tarnvik::server {

namespace {
// The most jobs written in one transaction.
constexpr std::size_t MaxBatch = 512;
}  // namespace

TStore::TStore(const TDatabaseUrl& url, QObject* context) : url_(url), context_(context) {
    if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
    wakeNotifier_ = std::make_unique<QSocketNotifier>(wakePipe_[0], QSocketNotifier::Read);
    QObject::connect(wakeNotifier_.get(), &QSocketNotifier::activated, context_, [this] {
        char bytes[64];
        // Emptying the pipe comes before Deliver: a byte written after this loop wakes the
        // notifier again, while the other order could swallow the byte of a completion not yet
        // taken. The read end does not block, so the loop ends on an empty pipe.
        while (::read(wakePipe_[0], bytes, sizeof bytes) > 0) {
        }
        Deliver();
    });
}

TStore::~TStore() {
    // The thread writes to the pipe, so it has to end before the descriptors close.
    Stop();
    wakeNotifier_.reset();
    for (int fd : wakePipe_)
        if (fd >= 0) ::close(fd);
}

bool TStore::Start(QString* error) {
    if (!wakeNotifier_) {
        if (error) *error = QStringLiteral("no pipe for the database's thread");
        return false;
    }
    std::promise<QString> opened;
    std::future<QString> why = opened.get_future();
    running_ = true;
    thread_ = std::thread(&TStore::Loop, this, std::move(opened));
    const QString reason = why.get();
    if (reason.isEmpty()) return true;
    thread_.join();
    running_ = false;
    if (error) *error = reason;
    return false;
}

void TStore::Submit(std::function<void(TDatabase&)> work, std::function<void(bool)> done,
                    std::shared_ptr<std::promise<bool>> waiter) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(TJob{std::move(work), std::move(done), std::move(waiter)});
    }
    wake_.notify_one();
}

void TStore::Stop() {
    if (!running_) return;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    running_ = false;
}

void TStore::Loop(std::promise<QString> opened) {
    std::unique_ptr<TDatabase> db;
    try {
        db = std::make_unique<TDatabase>(url_, QStringLiteral("store"));
        db->Migrate();
    } catch (const TDatabaseError& e) {
        db.reset();
        opened.set_value(QString::fromStdString(e.what()));
        return;
    }
    opened.set_value(QString());
    for (;;) {
        std::deque<TJob> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Stopping alone does not end the loop: with 1000 jobs waiting, batches of 512 and 488
            // still run.
            if (queue_.empty() && stopping_) break;
            while (!queue_.empty() && batch.size() < MaxBatch) {
                batch.push_back(std::move(queue_.front()));
                queue_.pop_front();
            }
        }
        RunBatch(*db, batch);
    }
}

void TStore::RunBatch(TDatabase& db, std::deque<TJob>& batch) {
    // With three jobs of which the second throws, the shared transaction is rolled back and each
    // runs alone, giving true, false, true. The first job's Work has then run twice, so what it
    // does outside the database must bear repeating.
    std::vector<bool> ok(batch.size(), true);
    bool together = true;
    try {
        db.Begin();
        for (TJob& job : batch) job.Work(db);
        db.Commit();
    } catch (const std::exception&) {
        db.Rollback();
        together = false;
    }
    if (!together) {
        // One failed: each again on its own, so that only that one fails.
        for (std::size_t i = 0; i < batch.size(); ++i) {
            try {
                db.Begin();
                batch[i].Work(db);
                db.Commit();
            } catch (const std::exception& e) {
                db.Rollback();
                ok[i] = false;
                qWarning("database: a job failed: %s", e.what());
            }
        }
    }
    ++batches_;
    bool any = false;
    {
        std::lock_guard lock(mutex_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!batch[i].Done) continue;
            finished_.emplace_back(std::move(batch[i].Done), ok[i]);
            any = true;
        }
    }
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (batch[i].Waiter) batch[i].Waiter->set_value(ok[i]);
    if (any && wakePipe_[1] >= 0) {
        const char byte = 1;
        // A full pipe has a wake-up waiting already.
        [[maybe_unused]] const ssize_t written = ::write(wakePipe_[1], &byte, 1);
    }
}

void TStore::Deliver() {
    std::deque<std::pair<std::function<void(bool)>, bool>> finished;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that completions run without the lock; one that submits another job would
        // otherwise lock the same mutex twice.
        finished.swap(finished_);
    }
    for (const auto& [done, ok] : finished) done(ok);
}

}  // namespace tarnvik::server
