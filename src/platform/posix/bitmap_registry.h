// The set of live bitmap handles. A handle is only ever dereferenced after
// the registry has confirmed it, so a deleted or made-up handle is refused
// like a GDI handle that names no bitmap, instead of being read.
#pragma once

#include <mutex>

struct Ecc200Bitmap;

namespace ecc200 {

// Guards the registry and every live bitmap's pixels: hold it while reading
// a bitmap so that no other thread deletes it meanwhile.
std::mutex& bitmapRegistryMutex();

// All three expect the mutex held. registerBitmap fails only when memory
// runs out; unregisterBitmap is false for a handle that is not live.
bool registerBitmap(const Ecc200Bitmap* bitmap);
bool unregisterBitmap(const Ecc200Bitmap* bitmap);
bool bitmapIsLive(const Ecc200Bitmap* bitmap);

}  // namespace ecc200
