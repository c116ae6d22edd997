// A stand-in for Windows' UI Automation core (uiautomationcore.dll), to test
// the program's side of UI Automation where no real client can run (Wine's
// client side cannot walk a tree or receive events). Loaded into the
// program's process in its place, it tells the program that a client is
// listening, records every event the program raises with its source
// element's control type and name, and, when the window is asked for its
// root element (WM_GETOBJECT with UiaRootObjectId), walks the element tree
// or invokes a named button, as a screen reader would, in the program's own
// thread.
//
// PENTAGON_UIA_RECORD names the record, a UTF-8 file of one line an entry.
// A request for the next root request is the file of that name with
// ".request" appended, holding "tree" or "invoke NAME"; it is carried out
// from the program's event loop, recorded as done ("root ... request ...
// done") and removed.

#include <windows.h>

#include <initguid.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <string>

// The Invoke pattern's interface, which MinGW's headers lack. Not in the
// anonymous namespace: the compiler would find no class implementing it in
// this file, and take a call of Invoke for one that never happens.
struct InvokeProvider : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Invoke() = 0;
};

namespace {

constexpr PATTERNID invokePatternId = 10000;
constexpr PROPERTYID controlTypePropertyId = 30003;
constexpr PROPERTYID namePropertyId = 30005;
constexpr PROPERTYID automationIdPropertyId = 30011;

const IID invokeProviderId = {
    0x54fcb24b, 0xe18e, 0x47a2, {0xb4, 0xd3, 0xec, 0xcb, 0xe7, 0x75, 0x99, 0xa2}};

std::string utf8(const wchar_t *text, int length)
{
    if (!text || length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

std::string utf8(BSTR text) { return text ? utf8(text, SysStringLen(text)) : std::string(); }

std::wstring recordPath()
{
    wchar_t path[4096];
    const DWORD length = GetEnvironmentVariableW(L"PENTAGON_UIA_RECORD", path, 4096);
    return length > 0 && length < 4096 ? std::wstring(path, length) : std::wstring();
}

void record(const std::string &line)
{
    const std::wstring path = recordPath();
    if (path.empty())
        return;
    HANDLE file = CreateFileW(path.c_str(),
                              FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr,
                              OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string variantText(const VARIANT &value)
{
    switch (value.vt) {
    case VT_BSTR: return "\"" + utf8(value.bstrVal) + "\"";
    case VT_I4: return std::to_string(value.lVal);
    case VT_BOOL: return value.boolVal ? "true" : "false";
    case VT_EMPTY: return "empty";
    default: return "type " + std::to_string(value.vt);
    }
}

VARIANT property(IRawElementProviderSimple *element, PROPERTYID id)
{
    VARIANT value;
    VariantInit(&value);
    if (element && FAILED(element->GetPropertyValue(id, &value)))
        VariantInit(&value);
    return value;
}

std::string stringProperty(IRawElementProviderSimple *element, PROPERTYID id)
{
    VARIANT value = property(element, id);
    const std::string text = value.vt == VT_BSTR ? utf8(value.bstrVal) : std::string();
    VariantClear(&value);
    return text;
}

std::string controlType(IRawElementProviderSimple *element)
{
    VARIANT value = property(element, controlTypePropertyId);
    const long id = value.vt == VT_I4 ? value.lVal : 0;
    VariantClear(&value);
    switch (id) {
    case 50000: return "Button";
    case 50014: return "ScrollBar";
    case 50020: return "Text";
    case 50025: return "Custom";
    case 50026: return "Group";
    case 50032: return "Window";
    case 50033: return "Pane";
    default: return "ControlType" + std::to_string(id);
    }
}

// ControlType "Name" id="AutomationId", as every line names an element.
std::string describe(IRawElementProviderSimple *element)
{
    if (!element)
        return "(none)";
    return controlType(element) + " \"" + stringProperty(element, namePropertyId) + "\" id=\""
           + stringProperty(element, automationIdPropertyId) + "\"";
}

InvokeProvider *invokePattern(IRawElementProviderSimple *element)
{
    IUnknown *pattern = nullptr;
    if (FAILED(element->GetPatternProvider(invokePatternId, &pattern)) || !pattern)
        return nullptr;
    void *invoke = nullptr;
    pattern->QueryInterface(invokeProviderId, &invoke);
    pattern->Release();
    return static_cast<InvokeProvider *>(invoke);
}

// Walks the element and its descendants depth first, through the fragment
// navigation a client uses, recording each ("tree", the depth, the element,
// and "invoke" where it has the Invoke pattern), or, with
// a name to invoke, invoking the first element of that name that can be.
// Returns whether it invoked one.
bool walk(IRawElementProviderSimple *element, int depth, const std::string &invokeName)
{
    InvokeProvider *invoke = invokePattern(element);
    const std::string name = stringProperty(element, namePropertyId);
    bool invoked = false;
    if (invokeName.empty()) {
        record("tree " + std::to_string(depth) + " " + describe(element)
               + (invoke ? " invoke" : ""));
    } else if (invoke && name == invokeName) {
        const HRESULT result = invoke->Invoke();
        record("invoked " + describe(element) + (SUCCEEDED(result) ? "" : " failed"));
        invoked = true;
    }
    if (invoke)
        invoke->Release();
    IRawElementProviderFragment *fragment = nullptr;
    if (invoked || depth >= 8
        || FAILED(element->QueryInterface(IID_IRawElementProviderFragment,
                                          reinterpret_cast<void **>(&fragment)))
        || !fragment)
        return invoked;
    IRawElementProviderFragment *child = nullptr;
    fragment->Navigate(NavigateDirection_FirstChild, &child);
    fragment->Release();
    while (child && !invoked) {
        IRawElementProviderSimple *simple = nullptr;
        if (SUCCEEDED(child->QueryInterface(IID_IRawElementProviderSimple,
                                            reinterpret_cast<void **>(&simple)))
            && simple) {
            invoked = walk(simple, depth + 1, invokeName);
            simple->Release();
        }
        IRawElementProviderFragment *next = nullptr;
        child->Navigate(NavigateDirection_NextSibling, &next);
        child->Release();
        child = next;
    }
    if (child)
        child->Release();
    return invoked;
}

std::string readRequest(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(),
                              GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr,
                              OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    char buffer[1024];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    std::string request(buffer, read);
    while (!request.empty() && (request.back() == '\n' || request.back() == '\r'))
        request.pop_back();
    return request;
}

// The root element of the last root request, until its request is carried
// out.
IRawElementProviderSimple *pendingRoot = nullptr;

// Carries out the request for the pending root. A client's calls reach the
// program from its event loop, not from within its answer to WM_GETOBJECT,
// and so does this.
void CALLBACK carryOutRequest(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    const std::wstring path = recordPath() + L".request";
    const std::string request = readRequest(path);
    if (request == "tree") {
        walk(pendingRoot, 0, {});
    } else if (request.rfind("invoke ", 0) == 0) {
        if (!walk(pendingRoot, 0, request.substr(7)))
            record("invoked nothing: no \"" + request.substr(7) + "\" with the Invoke pattern");
    }
    record("root " + describe(pendingRoot)
           + (request.empty() ? "" : " request \"" + request + "\" done"));
    DeleteFileW(path.c_str());
    pendingRoot->Release();
    pendingRoot = nullptr;
}

} // namespace

extern "C" {

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening() { return TRUE; }

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple *provider,
                                                             EVENTID id)
{
    record("event " + std::to_string(id) + " " + describe(provider));
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(
    IRawElementProviderSimple *provider, PROPERTYID id, VARIANT, VARIANT newValue)
{
    record("property " + std::to_string(id) + " " + describe(provider) + " "
           + variantText(newValue));
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(
    IRawElementProviderSimple *provider, int kind, int processing, BSTR displayString, BSTR)
{
    record("notification " + describe(provider) + " kind=" + std::to_string(kind)
           + " processing=" + std::to_string(processing) + " \"" + utf8(displayString) + "\"");
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND,
                                                             IRawElementProviderSimple **provider)
{
    if (provider)
        *provider = nullptr;
    return E_NOTIMPL;
}

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND,
                                                                 WPARAM,
                                                                 LPARAM,
                                                                 IRawElementProviderSimple *root)
{
    if (root && !pendingRoot) {
        pendingRoot = root;
        pendingRoot->AddRef();
        SetTimer(nullptr, 0, 0, carryOutRequest);
    }
    return 0;
}

} // extern "C"
