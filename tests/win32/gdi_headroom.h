// Leak detection for GDI objects: fills the process's GDI handle table with
// pens until only a few handles remain free, so that code which leaves even
// one object behind per call soon finds GDI unable to create any.
#pragma once

#include <windows.h>

#include <vector>

namespace ecc200::wintest {

class GdiHeadroom {
public:
    explicit GdiHeadroom(int spareHandles);
    ~GdiHeadroom();
    GdiHeadroom(const GdiHeadroom&) = delete;
    GdiHeadroom& operator=(const GdiHeadroom&) = delete;

    // True when the table was filled, i.e. the limit was found.
    bool filled() const { return filled_; }

private:
    std::vector<HPEN> pens_;
    bool filled_ = false;
};

}  // namespace ecc200::wintest
