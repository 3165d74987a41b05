#pragma once
// The user32 and gdi32 functions of the desktop shell, looked up in the system's libraries the first
// time the shell needs them, so that the program starts (as the service alone) where they are absent.
#include <windows.h>

#include "common/error.h"

namespace orv::win32 {

struct User32 {
  decltype(&::SetProcessDpiAwarenessContext) SetProcessDpiAwarenessContext;  // absent before Windows 10
  decltype(&::LoadCursorW) LoadCursorW;
  decltype(&::RegisterClassExW) RegisterClassExW;
  decltype(&::GetSystemMetrics) GetSystemMetrics;
  decltype(&::CreateWindowExW) CreateWindowExW;
  decltype(&::ShowWindow) ShowWindow;
  decltype(&::UpdateWindow) UpdateWindow;
  decltype(&::GetMessageW) GetMessageW;
  decltype(&::TranslateMessage) TranslateMessage;
  decltype(&::DispatchMessageW) DispatchMessageW;
  decltype(&::PostMessageW) PostMessageW;
  decltype(&::PostQuitMessage) PostQuitMessage;
  decltype(&::DestroyWindow) DestroyWindow;
  decltype(&::DefWindowProcW) DefWindowProcW;
  decltype(&::GetClientRect) GetClientRect;
  decltype(&::MoveWindow) MoveWindow;
  decltype(&::EnumWindows) EnumWindows;
  decltype(&::EnumChildWindows) EnumChildWindows;
  decltype(&::IsWindowVisible) IsWindowVisible;
  decltype(&::GetWindowTextLengthW) GetWindowTextLengthW;
  decltype(&::GetWindowTextW) GetWindowTextW;
  decltype(&::GetClassNameW) GetClassNameW;
  decltype(&::GetWindowLongPtrW) GetWindowLongPtrW;
  decltype(&::SetWindowLongPtrW) SetWindowLongPtrW;
  decltype(&::SetParent) SetParent;
  decltype(&::GetParent) GetParent;
  decltype(&::SetWindowPos) SetWindowPos;
  decltype(&::GetWindowThreadProcessId) GetWindowThreadProcessId;
  decltype(&::AttachThreadInput) AttachThreadInput;
  decltype(&::SetForegroundWindow) SetForegroundWindow;
  decltype(&::SetFocus) SetFocus;
  decltype(&::LoadImageW) LoadImageW;
  decltype(&::SendMessageW) SendMessageW;
  decltype(&::MessageBoxW) MessageBoxW;
  decltype(&::GetStockObject) GetStockObject;  // gdi32
};

// The functions, or why they cannot be had.
const Result<User32>& user32();

}  // namespace orv::win32
