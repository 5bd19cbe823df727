// The Windows Imaging Component's factory and the identifiers the library
// uses, written out because not every MinGW release links them.
#pragma once

#include <windows.h>
#include <wincodec.h>

namespace ecc200 {

// {CACAF262-9370-4615-A13B-9F5539DA4C0A}
constexpr CLSID kWicFactoryClass = {
    0xCACAF262, 0x9370, 0x4615, {0xA1, 0x3B, 0x9F, 0x55, 0x39, 0xDA, 0x4C, 0x0A}};
// {EC5EC8A9-C395-4314-9C77-54D7A935FF70}
constexpr IID kWicFactoryInterface = {
    0xEC5EC8A9, 0xC395, 0x4314, {0x9C, 0x77, 0x54, 0xD7, 0xA9, 0x35, 0xFF, 0x70}};
// {1B7CFAF4-713F-473C-BBCD-6137425FAEAF}
constexpr GUID kWicPngContainer = {
    0x1B7CFAF4, 0x713F, 0x473C, {0xBB, 0xCD, 0x61, 0x37, 0x42, 0x5F, 0xAE, 0xAF}};
// {6FDDC324-4E03-4BFE-B185-3D77768DC90C}
constexpr GUID kWicBgr24 = {
    0x6FDDC324, 0x4E03, 0x4BFE, {0xB1, 0x85, 0x3D, 0x77, 0x76, 0x8D, 0xC9, 0x0C}};

// A new factory, or null. COM must be initialised on the calling thread.
inline IWICImagingFactory* createWicFactory() {
    IWICImagingFactory* factory = nullptr;
    if (FAILED(CoCreateInstance(kWicFactoryClass, nullptr, CLSCTX_INPROC_SERVER, kWicFactoryInterface,
                                reinterpret_cast<void**>(&factory))))
        return nullptr;
    return factory;
}

template <typename T>
void releaseCom(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace ecc200
