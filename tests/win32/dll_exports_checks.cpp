// Checks of ecc200.dll as a caller sees it: loaded with LoadLibrary, its
// exports resolved by name and by ordinal, their calling convention, the five
// decode exports' failure contract, and the fixture symbol decoded from a BMP,
// PNG and JPEG file and from a loaded bitmap.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bmp_writer.h"
#include "check.h"
#include "check_groups.h"
#include "stack_probe.h"

namespace ecc200::wintest {
namespace {

// argumentBytes is what a 32-bit __stdcall callee removes from the stack, 4 bytes per argument:
// DataMatrixDecodeBitmapFile takes five, so 20.
struct ExportInfo {
    const char* name;
    int ordinal;
    int argumentBytes;
};

// Ordinals 1-13 follow the alphabetical order of the names: the five decode
// exports, then the full reader's first functions; later ones take the next
// free ordinals.
const ExportInfo kExports[] = {
    {"DataMatrixDecodeBitmap", 1, 16},
    {"DataMatrixDecodeBitmapFile", 2, 20},
    {"DataMatrixDecodeImageFile", 3, 16},
    {"GetFixedError", 4, 0},
    {"LoadImageEx", 5, 4},
    {"ecc200_annotate_file", 6, 12},
    {"ecc200_options_init", 7, 4},
    {"ecc200_read_bitmap", 8, 12},
    {"ecc200_read_file", 9, 12},
    {"ecc200_read_image", 10, 12},
    {"ecc200_result_free", 11, 4},
    {"ecc200_status_text", 12, 4},
    {"ecc200_version", 13, 0},
    {"ecc200_strategy_info", 14, 8},
    {"ecc200_strategy_name", 15, 4},
    {"ecc200_get_symbol_details", 16, 8},
    {"ecc200_get_result_details", 17, 4},
    {"ecc200_get_sequence", 18, 8},
    {"ecc200_gs1_parse", 19, 12},
    {"ecc200_gs1_free", 20, 4},
};

// The first ordinal that no export takes yet.
constexpr int kFirstFreeOrdinal = 21;

using DecodeBitmapFileFn = int(__stdcall*)(const char*, unsigned char*, int*, int, int);
using GetFixedErrorFn = int(__stdcall*)();
using DecodeBitmapFn = int(__stdcall*)(HBITMAP, unsigned char*, int*, int);
using DecodeImageFileFn = int(__stdcall*)(const char*, unsigned char*, int*, int);
using LoadImageExFn = HBITMAP(__stdcall*)(const char*);

// GetProcAddress takes a small integer in place of the name pointer as an ordinal, so this one
// helper serves both kinds of lookup.
const void* procAddress(HMODULE dll, const char* nameOrOrdinal) {
    return reinterpret_cast<const void*>(GetProcAddress(dll, nameOrOrdinal));
}

void checkExportTable(HMODULE dll) {
    for (const ExportInfo& e : kExports) {
        const void* byName = procAddress(dll, e.name);
        const void* byOrdinal = procAddress(dll, MAKEINTRESOURCEA(e.ordinal));
        check(byName != nullptr, std::string("export ") + e.name + " found by name");
        check(byName != nullptr && byName == byOrdinal,
              std::string("export ") + e.name + " is ordinal " + std::to_string(e.ordinal));
        const std::string decorated = std::string(e.name) + "@" + std::to_string(e.argumentBytes);
        check(procAddress(dll, decorated.c_str()) == nullptr,
              "no decorated export " + decorated);
        const std::string underscored = std::string("_") + e.name;
        check(procAddress(dll, underscored.c_str()) == nullptr, "no export " + underscored);
    }
    check(procAddress(dll, MAKEINTRESOURCEA(kFirstFreeOrdinal)) == nullptr,
          "no export at ordinal " + std::to_string(kFirstFreeOrdinal));
}

#if defined(ECC200_HAVE_STACK_PROBE)
extern "C" int __cdecl probeCdecl(int a, int b) { return a + b; }
extern "C" int __stdcall probeStdcall(int a, int b) { return a + b; }

// The probe itself tells the two conventions apart.
void checkStackProbe() {
    check(stackBytesRemovedByCallee(reinterpret_cast<const void*>(&probeCdecl), 2, 1) == 0,
          "stack probe: a __cdecl function removes 0 bytes");
    check(stackBytesRemovedByCallee(reinterpret_cast<const void*>(&probeStdcall), 2, 3) == 8,
          "stack probe: a __stdcall function removes 8 bytes");
}

// Every export called with all-zero arguments (null paths and pointers, which
// each answers with failure or ignores) must remove exactly its own arguments from the
// stack, whatever the stack's alignment.
void checkCallingConvention(HMODULE dll) {
    for (const ExportInfo& e : kExports) {
        const void* fn = procAddress(dll, e.name);
        // checkExportTable runs earlier and has already reported a missing export, so it is passed
        // over here without a second failure.
        if (fn == nullptr) continue;
        bool allStdcall = true;
        // The probe takes a count of 4-byte arguments, so 20 bytes become 5. After the first
        // mismatch the && stops further probe calls for this export.
        for (int pad = 0; pad < 4; ++pad) {
            allStdcall = allStdcall && stackBytesRemovedByCallee(fn, e.argumentBytes / 4, pad) ==
                                           e.argumentBytes;
        }
        check(allStdcall, std::string(e.name) + " is __stdcall (callee removes " +
                              std::to_string(e.argumentBytes) + " bytes) at every stack alignment");
    }
}
#else
void checkStackProbe() {}

void checkCallingConvention(HMODULE) {
    skip("calling convention of the exports",
         "x64 has one calling convention (arguments in registers, the caller removes its own "
         "stack space), so there are no argument bytes for the callee to remove");
}
#endif

// The loaded image is of this program's width: PE32 in a 32-bit process,
// PE32+ in a 64-bit one (LoadLibrary refuses the other kind).
void checkImageKind(HMODULE dll) {
    // A module handle is the address at which the image is mapped, so the headers can be read
    // straight from memory; e_lfanew is the offset from there to the NT headers.
    const auto* base = reinterpret_cast<const unsigned char*>(dll);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    // The program's own pointer size picks the expected values: 0x20b marks a PE32+ optional
    // header and 0x10b a PE32 one. Both fields compared below lie at the same offset in either
    // header layout.
    const bool wide = sizeof(void*) == 8;
    check(dos->e_magic == IMAGE_DOS_SIGNATURE && nt->Signature == IMAGE_NT_SIGNATURE &&
              nt->OptionalHeader.Magic == (wide ? 0x20b : 0x10b) &&
              nt->FileHeader.Machine == (wide ? IMAGE_FILE_MACHINE_AMD64 : IMAGE_FILE_MACHINE_I386),
          std::string("ecc200.dll is a ") + (wide ? "PE32+ x86-64" : "PE32 i386") +
              " image, like this program");
}

// The version resource names the version that the library itself reports.
void checkVersionResource(HMODULE dll) {
    char path[MAX_PATH] = {};
    if (!check(GetModuleFileNameA(dll, path, MAX_PATH) > 0, "the DLL's path")) return;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (!check(size > 0, "ecc200.dll has a version resource")) return;
    std::vector<unsigned char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!check(GetFileVersionInfoA(path, 0, size, info.data()) &&
                   VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize) &&
                   fixed != nullptr && fixedSize >= sizeof(VS_FIXEDFILEINFO),
               "the version resource has its fixed part"))
        return;
    using VersionFn = const char*(__stdcall*)();
    auto version = reinterpret_cast<VersionFn>(procAddress(dll, "ecc200_version"));
    if (!check(version != nullptr, "ecc200_version resolved")) return;
    const std::string resource = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                                 std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                                 std::to_string(HIWORD(fixed->dwFileVersionLS));
    check(resource == version(), "the version resource says " + resource + ", ecc200_version " + version());
}

void checkFixedError(HMODULE dll) {
    auto getFixedError = reinterpret_cast<GetFixedErrorFn>(procAddress(dll, "GetFixedError"));
    if (!check(getFixedError != nullptr, "GetFixedError resolved")) return;
    check(getFixedError() == 0, "GetFixedError() == 0");
}

// What a caller hands to a decode export, prefilled with marker values: 3132 bytes of 0xA5 and a
// length of 12345. Any write that changes a marker shows up afterwards. Nothing resets the
// markers, so a call that may write needs a fresh object.
struct CallerOutput {
    std::vector<unsigned char> buffer = std::vector<unsigned char>(2 * 1558 + 16, 0xA5);
    int length = 12345;

    bool untouched() const {
        for (unsigned char b : buffer) {
            if (b != 0xA5) return false;
        }
        return length == 12345;
    }
};

void checkBitmapFileFailures(HMODULE dll) {
    auto decode = reinterpret_cast<DecodeBitmapFileFn>(procAddress(dll, "DataMatrixDecodeBitmapFile"));
    if (!check(decode != nullptr, "DataMatrixDecodeBitmapFile resolved")) return;

    // A real 24-bit BMP without a symbol: width 61 makes rows padded (184 bytes).
    const int width = 61;
    const int height = 40;
    std::vector<uint8_t> bgr(static_cast<size_t>(width) * height * 3, 0xFF);
    // A dark rectangle, 21 pixels wide and 20 high, on white. The picture therefore has contrast
    // and straight edges but nothing to decode, which tests more than an evenly white image would.
    for (int y = 10; y < 30; ++y) {
        for (int x = 20; x < 41; ++x) {
            // Rows in bgr are packed without padding: pixel (20,10) starts at (10 * 61 + 20) * 3 =
            // 1890. writeBmp24 adds the padding byte to each row in the file.
            uint8_t* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
            p[0] = 0x40;
            p[1] = 0x20;
            p[2] = 0x10;
        }
    }
    const char* blank = "dll_no_symbol.bmp";
    if (!check(writeBmp24(blank, width, height, bgr), "wrote a 61x40 24-bit BMP")) return;
    // The failure contract must hold for both threshold arguments, each with its own fresh output.
    for (int threshold : {128, 0}) {
        CallerOutput out;
        const int result = decode(blank, out.buffer.data(), &out.length, threshold, 200);
        check(result == 0 && out.untouched(),
              "BMP without a symbol, threshold " + std::to_string(threshold) +
                  ": result 0, buffer and length untouched");
    }

    CallerOutput out;
    // The directory is missing as well as the file, so opening the path must fail.
    const int result = decode("no_such_dir\\missing.bmp", out.buffer.data(), &out.length, 128, 200);
    check(result == 0 && out.untouched(), "missing BMP path: result 0, buffer and length untouched");
}

// Handles that are not bitmaps give no image, so the decode fails at once.
void checkDecodeBitmapRefusesOtherHandles(HMODULE dll) {
    auto decode = reinterpret_cast<DecodeBitmapFn>(procAddress(dll, "DataMatrixDecodeBitmap"));
    if (!check(decode != nullptr, "DataMatrixDecodeBitmap resolved")) return;
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    const struct {
        const char* name;
        HGDIOBJ handle;
    } cases[] = {{"a pen", pen}, {"a brush", brush}};
    for (const auto& c : cases) {
        CallerOutput out;
        // The cast only satisfies the compiler; the handle still names a pen or a brush, and the
        // export has to find that out at run time.
        const int result = decode(static_cast<HBITMAP>(c.handle), out.buffer.data(), &out.length, 500);
        check(result == 0 && out.untouched(),
              std::string("DataMatrixDecodeBitmap on ") + c.name + ": result 0, output untouched");
    }
    DeleteObject(pen);
    DeleteObject(brush);
}

// The fixture symbol's message and its picture sizes, from fixtures\symbol.txt.
struct SymbolFixture {
    std::string message;
    int pngSide = 0;
    int jpegSide = 0;
    int bmpSide = 0;
};

// The first line is the message, taken whole so that it may contain spaces. The PNG, JPEG and BMP
// sides follow in that order. A missing file, a missing number or an empty message makes it fail.
// The path is relative, so the program must run in the directory that holds fixtures.
bool readSymbolFixture(SymbolFixture& fixture) {
    std::ifstream in("fixtures\\symbol.txt");
    return std::getline(in, fixture.message) && in >> fixture.pngSide >> fixture.jpegSide >> fixture.bmpSide &&
           !fixture.message.empty();
}

// Exactly the message, and nothing written after it.
bool holdsMessage(const CallerOutput& out, const std::string& message) {
    // The length is compared first, so a shorter or longer result is refused before any bytes are
    // looked at.
    if (out.length != static_cast<int>(message.size())) return false;
    if (std::memcmp(out.buffer.data(), message.data(), message.size()) != 0) return false;
    // The rest of the buffer must still hold the fill byte. Even a terminating zero after the
    // message counts as a write too many.
    for (size_t i = message.size(); i < out.buffer.size(); ++i) {
        if (out.buffer[i] != 0xA5) return false;
    }
    return true;
}

void checkDecodes(HMODULE dll) {
    SymbolFixture fixture;
    if (!check(readSymbolFixture(fixture), "read fixtures\\symbol.txt")) return;
    auto decodeBmp = reinterpret_cast<DecodeBitmapFileFn>(procAddress(dll, "DataMatrixDecodeBitmapFile"));
    auto decodeImage = reinterpret_cast<DecodeImageFileFn>(procAddress(dll, "DataMatrixDecodeImageFile"));
    auto decodeBitmap = reinterpret_cast<DecodeBitmapFn>(procAddress(dll, "DataMatrixDecodeBitmap"));
    auto loadImage = reinterpret_cast<LoadImageExFn>(procAddress(dll, "LoadImageEx"));
    // One check covers all four pointers, so the calls below can use them without testing each
    // again.
    if (!check(decodeBmp && decodeImage && decodeBitmap && loadImage, "decode exports resolved")) return;

    for (int threshold : {128, 0}) {
        CallerOutput out;
        const int result = decodeBmp("fixtures\\symbol.bmp", out.buffer.data(), &out.length, threshold, 5000);
        check(result == 1 && holdsMessage(out, fixture.message),
              "DataMatrixDecodeBitmapFile(symbol.bmp, threshold " + std::to_string(threshold) +
                  ") gives the message and writes nothing after it");
    }
    for (const char* path : {"fixtures\\symbol.png", "fixtures\\symbol.jpg"}) {
        CallerOutput out;
        const int result = decodeImage(path, out.buffer.data(), &out.length, 5000);
        check(result == 1 && holdsMessage(out, fixture.message),
              std::string("DataMatrixDecodeImageFile(") + path + ") decodes the dark blue on cream symbol");
    }
    const struct {
        const char* path;
        int side;
    } pictures[] = {{"fixtures\\symbol.png", fixture.pngSide}, {"fixtures\\symbol.jpg", fixture.jpegSide}};
    for (const auto& picture : pictures) {
        const std::string name = std::string("LoadImageEx(") + picture.path + ")";
        HBITMAP bitmap = loadImage(picture.path);
        if (!check(bitmap != nullptr, name + " gives a bitmap")) continue;
        BITMAP description{};
        // GetObjectA fills in the bitmap's real dimensions, which shows whether the picture was
        // scaled while loading. If the call fails, the zeroed description cannot match a real side
        // length.
        GetObjectA(bitmap, sizeof description, &description);
        check(description.bmWidth == picture.side && description.bmHeight == picture.side,
              name + " has the natural size " + std::to_string(picture.side));
        CallerOutput out;
        check(decodeBitmap(bitmap, out.buffer.data(), &out.length, 5000) == 1 &&
                  holdsMessage(out, fixture.message),
              "DataMatrixDecodeBitmap on " + name + " decodes the symbol");
        HDC dc = CreateCompatibleDC(nullptr);
        // A bitmap can be selected into only one DC at a time, so success here shows that the
        // decode did not leave it selected in a DC of its own.
        HGDIOBJ kept = SelectObject(dc, bitmap);
        check(kept != nullptr && kept != HGDI_ERROR,
              "after DataMatrixDecodeBitmap the caller selects " + name + " into its own DC");
        // The DC gets its first bitmap back before it is deleted, because a bitmap that is still
        // selected cannot be deleted and the DeleteObject check below would fail.
        if (kept != nullptr && kept != HGDI_ERROR) SelectObject(dc, kept);
        DeleteDC(dc);
        check(DeleteObject(bitmap) != 0, "the caller deletes the bitmap of " + name);
    }

    // This output serves both failing decodes below. That works because neither may write to it,
    // and the last check would also notice a late change.
    CallerOutput out;
    check(decodeImage(nullptr, out.buffer.data(), &out.length, 5000) == 0 && out.untouched(),
          "DataMatrixDecodeImageFile(null) gives 0, output untouched");
    check(loadImage(nullptr) == nullptr, "LoadImageEx(null) gives null");
    check(loadImage("fixtures\\missing.png") == nullptr, "LoadImageEx on a missing file gives null");
    check(decodeImage("fixtures\\not_a_picture.png", out.buffer.data(), &out.length, 5000) == 0 &&
              out.untouched(),
          "DataMatrixDecodeImageFile on a corrupt PNG gives 0, output untouched");
}

}  // namespace

void runDllExportChecks() {
    HMODULE dll = LoadLibraryA("ecc200.dll");
    if (!check(dll != nullptr, "LoadLibrary(\"ecc200.dll\")")) return;
    checkImageKind(dll);
    checkExportTable(dll);
    checkStackProbe();
    checkCallingConvention(dll);
    checkFixedError(dll);
    checkVersionResource(dll);
    checkBitmapFileFailures(dll);
    checkDecodeBitmapRefusesOtherHandles(dll);
    checkDecodes(dll);
    check(FreeLibrary(dll) != 0, "FreeLibrary");
}

}  // namespace ecc200::wintest
