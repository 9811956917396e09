// zz-resource-digest <program.exe>: prints the size and SHA-256 of the program's RCDATA 111, read
// the way Windows reads an executable's resources (the file mapped as an image resource, not
// run), so a test can compare it byte for byte with the package the build embedded.
#include <windows.h>

#include <cstdio>
#include <span>
#include <string>

#include "platform/Sha256.h"
#include "platform/fake/VirtualPrinter.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: zz-resource-digest <program.exe>\n", stderr);
        return 2;
    }
    HMODULE module =
        LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        std::fprintf(stderr, "cannot open %ls (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(111), MAKEINTRESOURCEW(10));
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) {
        std::fputs("no RCDATA 111\n", stderr);
        return 1;
    }
    const DWORD size = SizeofResource(module, found);
    const auto digest = platform::Sha256::of(
        std::span(static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(size)));
    std::printf("%lu %s\n", static_cast<unsigned long>(size), vprinter::toHex(digest).c_str());
    FreeLibrary(module);
    return 0;
}
