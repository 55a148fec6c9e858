/*
 * Gives a control a screen-reader name chosen by the program while keeping the system's
 * accessibility support. NameForScreenReaders subclasses the control with a heap Naming. On each
 * WM_GETOBJECT for the client area, the subclass procedure gets the system's standard object from
 * oleacc and wraps it in NamedAccessible. The wrapper answers the control's own name, and its
 * value from the window text when asked to, and forwards every other call. The Naming belongs to
 * the subclass and is freed on WM_NCDESTROY; each wrapper keeps its own copy, so it can outlive
 * the window.
 */
#include "ui/win32/accessible_name_win32.h"

#include <ole2.h>
#include <oleacc.h>

#include <atomic>

#include "ui/win32/system_library_win32.h"

namespace sweep::win32 {

namespace {

// oleacc.dll is not one of the DLLs Windows always takes from its own folder: it is
// loaded from there when a screen reader first asks.
struct Oleacc {
  // Each pointer stays null when the DLL or its entry point is not found, and the caller checks
  // both before use.
  decltype(&::CreateStdAccessibleObject) CreateStdAccessibleObject = nullptr;
  decltype(&::LresultFromObject) LresultFromObject = nullptr;
};

const Oleacc& LoadOleacc() {
  // As a function-local static, the entry points are looked up once per process, on the first
  // screen-reader request, and C++ runs this initialization only once even with several threads.
  static const Oleacc oleacc = [] {
    Oleacc o;
    if (HMODULE module = SystemLibrary(L"oleacc.dll")) {
      o.CreateStdAccessibleObject = reinterpret_cast<decltype(o.CreateStdAccessibleObject)>(
          reinterpret_cast<void*>(GetProcAddress(module, "CreateStdAccessibleObject")));
      o.LresultFromObject = reinterpret_cast<decltype(o.LresultFromObject)>(
          reinterpret_cast<void*>(GetProcAddress(module, "LresultFromObject")));
    }
    return o;
  }();
  return oleacc;
}

struct Naming {
  std::wstring name;
  // When set, the control's own value is read from its window text on each request instead of from
  // the system object.
  bool valueIsText;
};

// Only a VT_I4 holding CHILDID_SELF means the control itself; any other child id or variant type
// goes to the system object.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// SysAllocStringLen copies exactly the given length and returns null when out of memory, which the
// callers report as E_OUTOFMEMORY.
BSTR Copy(const std::wstring& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// The system's object for the control, with the program's name (and value) for the
// control itself; everything else, its children included, is the system's answer.
// Interfaces other than IAccessible (IEnumVARIANT, IOleWindow) are the system object's.
class NamedAccessible final : public IAccessible {
 public:
  // Takes over the one reference to inner that CreateStdAccessibleObject returned; the destructor
  // releases it.
  NamedAccessible(IAccessible* inner, HWND control, const Naming& naming)
      : inner_(inner), control_(control), naming_(naming) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    // The wrapper answers these three itself, so that a client asking for IAccessible or IDispatch
    // reaches the overridden name and value.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    return inner_->QueryInterface(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  // The private destructor leaves Release as the only way to delete the wrapper; the count is
  // atomic, so AddRef and Release from different threads keep it exact.
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return inner_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return inner_->GetIDsOfNames(iid, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
    return inner_->Invoke(id, iid, locale, flags, parameters, result, exception, argument);
  }

  // IAccessible: the name and the value are the program's.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return inner_->get_accName(child, name);
    if (!name) return E_POINTER;
    *name = Copy(naming_.name);
    return *name ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    if (!IsSelf(child) || !naming_.valueIsText) return inner_->get_accValue(child, value);
    if (!value) return E_POINTER;
    // One more than the length leaves room for the terminating null that GetWindowTextW writes.
    // Resizing to the count it returns drops that null, and shortens the string if the text shrank
    // in between.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control_)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control_, text.data(), static_cast<int>(text.size()))));
    *value = Copy(text);
    return *value ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return inner_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return inner_->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    return inner_->get_accChild(child, object);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return inner_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override { return inner_->get_accRole(child, role); }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return inner_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override { return inner_->get_accHelp(child, text); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return inner_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return inner_->get_accKeyboardShortcut(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return inner_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override { return inner_->get_accSelection(children); }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override {
    return inner_->get_accDefaultAction(child, text);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return inner_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    return inner_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return inner_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
    return inner_->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return inner_->accDoDefaultAction(child); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return inner_->put_accName(child, name); }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return inner_->put_accValue(child, value);
  }

 private:
  ~NamedAccessible() { inner_->Release(); }

  IAccessible* inner_;
  HWND control_;
  Naming naming_;
  // Starts at 1 for the creator, which releases it once LresultFromObject holds its own reference.
  std::atomic<ULONG> references_{1};
};

LRESULT CALLBACK NamedControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                  DWORD_PTR data) {
  // The Naming given to SetWindowSubclass, owned by this subclass until WM_NCDESTROY.
  auto* naming = reinterpret_cast<Naming*>(data);
  switch (message) {
    case WM_GETOBJECT:
      // OBJID_CLIENT is negative, so lParam is compared as a 32-bit signed value. Other object
      // ids, and any failure to build the object, fall through to the default handling.
      if (static_cast<LONG>(lParam) == OBJID_CLIENT) {
        const Oleacc& oleacc = LoadOleacc();
        IAccessible* system = nullptr;
        if (oleacc.CreateStdAccessibleObject && oleacc.LresultFromObject &&
            SUCCEEDED(oleacc.CreateStdAccessibleObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(&system))) &&
            system) {
          auto* named = new NamedAccessible(system, hwnd, *naming);
          const LRESULT result = oleacc.LresultFromObject(__uuidof(IAccessible), wParam, named);
          // LresultFromObject keeps its own reference for the client; this drops the creator's, so
          // the wrapper lives as long as the client holds it.
          named->Release();
          return result;
        }
      }
      break;
    case WM_NCDESTROY:
      // WM_NCDESTROY is the window's last message: the subclass is removed and its Naming freed,
      // and the message still goes on to the default procedure below.
      LoadCommonControls().RemoveWindowSubclass(hwnd, &NamedControlProc, id);
      delete naming;
      break;
  }
  return LoadCommonControls().DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

void NameForScreenReaders(HWND control, std::wstring name, bool valueIsText) {
  auto* naming = new Naming{std::move(name), valueIsText};
  // If the subclass cannot be set, nothing else owns the Naming, so it is freed here.
  if (!LoadCommonControls().SetWindowSubclass(control, &NamedControlProc, 0, reinterpret_cast<DWORD_PTR>(naming)))
    delete naming;
}

}  // namespace sweep::win32
