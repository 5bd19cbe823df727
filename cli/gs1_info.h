// A symbol's GS1 elements and verdict, copied from the library's record.
#pragma once

#include <string>
#include <vector>

#include "ecc200.h"

namespace ecc200cli {

struct Gs1ElementInfo {
    std::string ai;
    bool hasTitle = false;
    std::string title;
    std::string value;
    int position = 0;
};

struct Gs1ErrorInfo {
    std::string ai;  // "" for the message as a whole
    int position = 0;
    std::string name;  // the fault's fixed name ("check_digit", ...)
    std::string message;
};

struct Gs1Info {
    bool valid = false;
    bool digitalLink = false;
    bool hasBracketed = false;  // the data split into elements
    std::string bracketed;
    std::vector<Gs1ElementInfo> elements;
    std::vector<Gs1ErrorInfo> errors;
};

Gs1Info gs1InfoOf(const ecc200_gs1_data& record);

// Reads data (element strings as transmitted, or a Digital Link URI) through
// the library; false when memory ran out.
bool parseGs1(const std::string& data, Gs1Info& out);

}  // namespace ecc200cli
