#pragma once
#include <functional>
#include <future>
#include <memory>

// Work the game needs soon but not in this frame (decoding a picture, making a sound) runs on one
// helper thread, in the order it was given, so that no frame waits for it unless it asks for the
// result before it is ready. Where there are no threads (the browser) the work runs at once.
// The work must touch nothing the game thread changes meanwhile.
namespace engine::Background {

void Post(std::function<void()> work);

// The result, when it is needed: get() waits for it if the work has not finished.
template <class T>
std::shared_future<T> Run(std::function<T()> work) {
    auto task = std::make_shared<std::packaged_task<T()>>(std::move(work));
    std::shared_future<T> result = task->get_future().share();
    Post([task] { (*task)(); });
    return result;
}

// Waits until everything given so far has run.
void Wait();

}  // namespace engine::Background
