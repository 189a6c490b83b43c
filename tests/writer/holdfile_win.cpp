// holdfile PATH share-delete|no-share-delete: keeps PATH open for reading and
// writing as Family Historian keeps its family file while it runs (sharing
// reading and writing, with share-delete deleting and renaming too), for the
// tests of saving over a held file. Prints "holding" once the file is open and
// holds it until standard input ends; exit status 2 when it cannot be opened.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3 || (std::wcscmp(argv[2], L"share-delete") != 0 && std::wcscmp(argv[2], L"no-share-delete") != 0)) {
        std::fputs("usage: holdfile PATH share-delete|no-share-delete\n", stderr);
        return 2;
    }
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (std::wcscmp(argv[2], L"share-delete") == 0)
        share |= FILE_SHARE_DELETE;
    const HANDLE h = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "holdfile: cannot open the file (error %lu)\n", GetLastError());
        return 2;
    }
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
    CloseHandle(h);
    return 0;
}
