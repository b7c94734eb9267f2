// The database on a thread of its own: the server hands it jobs and hears
// their results on its own thread, so that the relay of moves never waits
// for a disk. Jobs that queue up while one batch runs are written together
// in one transaction (one flush for many moves).
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "Database.h"

namespace tarnvik::server {

class TStore {
public:
    // Completions run on the thread of `context`, which outlives the store.
    TStore(const TDatabaseUrl& url, QObject* context);
    ~TStore();
    TStore(const TStore&) = delete;
    TStore& operator=(const TStore&) = delete;

    // Opens the database on the store's thread and brings its schema up to
    // date; false with the reason when that fails.
    bool Start(QString* error);

    // Runs job on the database; done receives its result, or nothing when
    // the database failed (the job's changes are then undone).
    template <typename R>
    void Run(std::function<R(TDatabase&)> job, std::function<void(std::optional<R>)> done) {
        auto result = std::make_shared<std::optional<R>>();
        Submit([job = std::move(job), result](TDatabase& db) { *result = job(db); },
               [done = std::move(done), result](bool ok) {
                   if (done) done(ok ? std::move(*result) : std::nullopt);
               });
    }
    // A job whose result nobody waits for.
    void Write(std::function<void(TDatabase&)> job) { Submit(std::move(job), nullptr); }
    // Runs job and waits for it (at start-up and at the stop).
    template <typename R>
    std::optional<R> Call(std::function<R(TDatabase&)> job) {
        auto result = std::make_shared<std::optional<R>>();
        auto finished = std::make_shared<std::promise<bool>>();
        std::future<bool> ok = finished->get_future();
        Submit([job = std::move(job), result](TDatabase& db) { *result = job(db); }, nullptr, finished);
        if (!ok.get()) return std::nullopt;
        return std::move(*result);
    }
    // Runs every job handed in so far and ends the thread; completions not
    // yet delivered are dropped.
    void Stop();

    // Jobs written in batches so far, and the largest batch (for the figures).
    std::uint64_t Batches() const { return batches_; }

private:
    struct TJob {
        std::function<void(TDatabase&)> Work;
        std::function<void(bool)> Done;
        std::shared_ptr<std::promise<bool>> Waiter;
    };
    void Submit(std::function<void(TDatabase&)> work, std::function<void(bool)> done,
                std::shared_ptr<std::promise<bool>> waiter = nullptr);
    void Loop(std::promise<QString> opened);
    void RunBatch(TDatabase& db, std::deque<TJob>& batch);
    // On the context's thread: the completions of finished batches.
    void Deliver();

    TDatabaseUrl url_;
    QObject* context_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<TJob> queue_;
    // Completions handed back under the lock, delivered on the context's
    // thread when a byte through the pipe wakes it (a hand-over that every
    // checker of threads sees, unlike Qt's own event queue).
    std::deque<std::pair<std::function<void(bool)>, bool>> finished_;
    int wakePipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> wakeNotifier_;
    bool stopping_ = false;
    bool running_ = false;
    std::atomic<std::uint64_t> batches_{0};
};

}  // namespace tarnvik::server
