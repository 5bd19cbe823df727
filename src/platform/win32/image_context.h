// The MSHTML image context (IImgCtx), declared here from its documented
// methods because the build does not rely on an SDK header for it. Only Load,
// GetStateInfo, Draw and the IUnknown methods are called; the others hold
// their places in the method table.
#pragma once

#include <windows.h>
#include <objbase.h>

namespace ecc200 {

// {3050F3D6-98B5-11CF-BB82-00AA00BDCE0B}
constexpr CLSID kImageContextClass = {
    0x3050F3D6, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};
// {3050F3D7-98B5-11CF-BB82-00AA00BDCE0B}
constexpr IID kImageContextInterface = {
    0x3050F3D7, 0x98B5, 0x11CF, {0xBB, 0x82, 0x00, 0xAA, 0x00, 0xBD, 0xCE, 0x0B}};

// State bits reported by GetStateInfo.
constexpr ULONG kImageLoadComplete = 0x01000000;
constexpr ULONG kImageLoadError = 0x00800000;
constexpr ULONG kImageLoadStopped = 0x00400000;

struct ImageContext : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Load(LPCWSTR url, DWORD flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SelectChanges(ULONG changesOn, ULONG changesOff,
                                                    BOOL signal) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetCallback(void* callback, void* privateData) = 0;
    virtual HRESULT STDMETHODCALLTYPE Disconnect() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetUpdateRects(RECT* rects, RECT* imageRect,
                                                     LONG* rectCount) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStateInfo(ULONG* state, SIZE* size,
                                                   BOOL clearChanges) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPalette(HPALETTE* palette) = 0;
    virtual HRESULT STDMETHODCALLTYPE Draw(HDC dc, RECT* bounds) = 0;
    virtual HRESULT STDMETHODCALLTYPE Tile(HDC dc, POINT* backgroundOrigin, RECT* clip,
                                           SIZE* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE StretchBlt(HDC dc, int dstX, int dstY, int dstWidth,
                                                 int dstHeight, int srcX, int srcY,
                                                 int srcWidth, int srcHeight, DWORD rop) = 0;
};

}  // namespace ecc200
