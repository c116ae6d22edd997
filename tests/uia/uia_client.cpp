// Asks a window for its UI Automation root element, as every UI Automation
// client does first: WM_GETOBJECT with UiaRootObjectId, waiting until the
// window has answered.
//   uia_client.exe TITLE
// Exit status 0 once answered; 1 if no window has that title, 2 if it did
// not answer.

#include <windows.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: uia_client TITLE\n");
        return 2;
    }
    HWND window = nullptr;
    for (int i = 0; i < 100 && !window; ++i) {
        window = FindWindowA(nullptr, argv[1]);
        if (!window)
            Sleep(100);
    }
    if (!window) {
        std::fprintf(stderr, "uia_client: no window titled %s\n", argv[1]);
        return 1;
    }
    constexpr LONG uiaRootObjectId = -25;
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(
            window, WM_GETOBJECT, 0, LPARAM(uiaRootObjectId), SMTO_ABORTIFHUNG, 30000, &result)) {
        std::fprintf(stderr, "uia_client: the window did not answer WM_GETOBJECT\n");
        return 2;
    }
    return 0;
}
