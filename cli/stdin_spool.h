// Standard input copied to a temporary file, so that "-" is read like any
// picture file; the file is removed when the spool goes.
#pragma once

#include <string>

namespace ecc200cli {

class StdinSpool {
public:
    StdinSpool() = default;
    ~StdinSpool();
    StdinSpool(const StdinSpool&) = delete;
    StdinSpool& operator=(const StdinSpool&) = delete;

    // Copies standard input once; later calls answer the same file. False
    // with a reason when no temporary file can be made or written.
    bool path(std::string& out, std::string& reason);

private:
    bool made_ = false;
    std::string path_;
};

}  // namespace ecc200cli
