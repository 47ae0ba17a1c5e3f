// Window DPI, visual themes and the header's sort arrow. GetDpiForWindow and SetWindowTheme are
// looked up at run time: older systems lack the first, and a missing uxtheme.dll must not keep the
// plugin from loading.
#include "viewer/core/Scaling.h"
#include "viewer/win/Viewer.h"

namespace quorin {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

template <class Fn>
Fn LookUp(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// uxtheme.dll loaded for one call and freed again, so nothing is kept between calls.
class ThemeLibrary {
 public:
  ThemeLibrary() : module_(LoadLibraryW(L"uxtheme.dll")) {}
  ~ThemeLibrary() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  ThemeLibrary(const ThemeLibrary&) = delete;
  ThemeLibrary& operator=(const ThemeLibrary&) = delete;

  SetWindowThemeFn SetWindowTheme() const { return LookUp<SetWindowThemeFn>(module_, "SetWindowTheme"); }

 private:
  HMODULE module_;
};

class WindowDC {
 public:
  explicit WindowDC(HWND wnd) : wnd_(wnd), dc_(GetDC(wnd)) {}
  ~WindowDC() {
    if (dc_ != nullptr) ReleaseDC(wnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
};

// An object selected into a device context for the guard's lifetime; nothing when it is 0.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object)
      : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
  ~SelectedObject() {
    if (previous_ != nullptr) SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace

int GetWindowDpi(HWND wnd) {
  auto getDpiForWindow = LookUp<GetDpiForWindowFn>(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
  if (getDpiForWindow != nullptr && wnd != nullptr) {
    const int dpi = static_cast<int>(getDpiForWindow(wnd));
    if (dpi > 0) return dpi;
  }
  WindowDC dc(wnd);
  if (dc.get() != nullptr) {
    const int dpi = GetDeviceCaps(dc.get(), LOGPIXELSY);
    if (dpi > 0) return dpi;
  }
  return 96;
}

void SetDarkWindowTheme(HWND wnd, bool dark) {
  if (wnd == nullptr || !IsWindow(wnd)) return;
  ThemeLibrary library;
  if (SetWindowThemeFn setWindowTheme = library.SetWindowTheme()) {
    setWindowTheme(wnd, dark ? L"DarkMode_Explorer" : nullptr, nullptr);
  }
}

void ClearWindowTheme(HWND wnd) {
  if (wnd == nullptr || !IsWindow(wnd)) return;
  ThemeLibrary library;
  // A blank application name and id list match no theme: visual styles are off for the window.
  if (SetWindowThemeFn setWindowTheme = library.SetWindowTheme()) setWindowTheme(wnd, L" ", L" ");
}

void DrawSortArrow(HDC dc, const RECT& rect, bool descending, int dpi, COLORREF color) {
  auto triangle = SortArrowTriangle(rect.left, rect.top, rect.right, rect.bottom, descending, dpi);
  if (!triangle) return;
  POINT points[3];
  for (int i = 0; i < 3; ++i) points[i] = POINT{(*triangle)[i].x, (*triangle)[i].y};
  // Declared before the selections, so the objects are selected out before they are deleted.
  OwnedGdiObject<HBRUSH> brush;
  OwnedGdiObject<HPEN> pen;
  brush.reset(CreateSolidBrush(color));
  pen.reset(CreatePen(PS_SOLID, 1, color));
  SelectedObject brushSelection(dc, brush.get());
  SelectedObject penSelection(dc, pen.get());
  Polygon(dc, points, 3);
}

}  // namespace quorin
