// C++20 coroutines under g++ 12 (<coroutine>) and emscripten's clang 14 (<experimental/coroutine>).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace vindrel::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace vindrel::co
#else
#include <experimental/coroutine>
namespace vindrel::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace vindrel::co
#endif
