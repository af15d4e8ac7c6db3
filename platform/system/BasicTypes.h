#pragma once

#include <cstdint>

// The platform's basic types, as every layer above speaks them.
using UINT = unsigned int;
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// An opaque handle of a thread, an event or a serial port; null is no handle.
using HANDLE = void*;

// A window handle is a number of the process's window registry; 0 is no window. It is 32 bits
// wide, as the serial library's port record stores it.
using HWND = std::uint32_t;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// The first message number that programs may give their own messages.
constexpr UINT WM_USER = 0x0400;
