#pragma once
// The C++20 coroutine names under Engine::Coro, from <coroutine> where the
// standard library has it, else from <experimental/coroutine> (the libc++ of
// the WebAssembly toolchain; clang warns that it is deprecated there).
#if __has_include(<coroutine>)
#include <coroutine>
namespace Engine::Coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
} // namespace Engine::Coro
#else
#include <experimental/coroutine>
namespace Engine::Coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Engine::Coro
#endif
