#pragma once

// Work handed to the shared pool of worker threads, with a future for its result. The pool keeps as
// many threads as the machine has cores and keeps them between tasks: starting a thread of its own for
// each small task costs a large part of the task on a virtual machine.
//
// A task must not wait for a task started after it: the pool runs tasks in the order they came, and
// with every thread waiting nothing would run the one awaited.

#include <QThreadPool>
#include <future>
#include <latch>
#include <memory>
#include <type_traits>
#include <utility>

namespace tavistra {

template <typename Work> auto startInPool(Work work) -> std::future<std::invoke_result_t<Work&>> {
    using Result = std::invoke_result_t<Work&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    QThreadPool::globalInstance()->start([task] { (*task)(); });
    return result;
}

// Counts a latch down when it goes out of scope, however the work it guards ends: a task waiting on the
// latch is never left waiting for work that failed.
class CountDownOnExit {
public:
    explicit CountDownOnExit(std::latch& latch) : m_latch(latch) {}
    CountDownOnExit(const CountDownOnExit&) = delete;
    CountDownOnExit& operator=(const CountDownOnExit&) = delete;
    ~CountDownOnExit() { m_latch.count_down(); }

private:
    std::latch& m_latch;
};

} // namespace tavistra
