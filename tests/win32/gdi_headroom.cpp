#include "gdi_headroom.h"

namespace ecc200::wintest {

GdiHeadroom::GdiHeadroom(int spareHandles) {
    // No system allows this many; stop there if handles seem unlimited.
    const size_t cap = 1000000;
    pens_.reserve(70000);
    while (pens_.size() < cap) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(pens_.size() & 0xFF, 0, 0));
        if (pen == nullptr) {
            filled_ = true;
            break;
        }
        pens_.push_back(pen);
    }
    for (int i = 0; i < spareHandles && !pens_.empty(); ++i) {
        DeleteObject(pens_.back());
        pens_.pop_back();
    }
}

GdiHeadroom::~GdiHeadroom() {
    for (HPEN pen : pens_) DeleteObject(pen);
}

}  // namespace ecc200::wintest
