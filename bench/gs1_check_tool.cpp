// Reads GS1 data one per line and prints our verdict, for bench/gs1_reference:
// "valid", or "invalid", a tab, the AI of the first error ("" for none), a
// tab, its reason and a tab and its message. A line is bracketed ("[01]..."),
// a Digital Link URI ("http..."), or "raw " and an element string in which
// '^' stands for GS.
#include <cstdio>
#include <iostream>
#include <string>

#include "gs1/gs1_data.h"

int main() {
    using namespace ecc200::gs1;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Gs1Data data;
        if (line.compare(0, 4, "raw ") == 0) {
            std::string raw = line.substr(4);
            for (char& c : raw)
                if (c == '^') c = '\x1d';
            data = readElementString(reinterpret_cast<const uint8_t*>(raw.data()), raw.size());
        } else {
            data = readAny(reinterpret_cast<const uint8_t*>(line.data()), line.size());
        }
        if (data.valid) {
            std::cout << "valid\n";
        } else {
            const Gs1Error* first = data.errors.empty() ? nullptr : &data.errors.front();
            std::cout << "invalid\t" << (first ? first->ai : "") << '\t'
                      << (first ? errorName(first->code) : "unparsed") << '\t' << (first ? first->message : "")
                      << '\n';
        }
    }
    return 0;
}
