// C40 and Text segments: three characters per codeword pair, with three shift sets.
#include "decode/codeword_triplets.h"
#include "decode/encodation_schemes.h"

namespace ecc200 {

namespace {

// Lives for one whole segment, so a shift in the last value of a pair still applies to the first
// value of the next.
struct C40TextState {
    int shift = 0;            // 0 none, else the shift set 1, 2 or 3 for the next value
    bool upperShift = false;  // the next character gets 128 added
    int fnc1Byte = -1;        // what FNC1 transmits; -1: nothing
};

constexpr int kShift2Fnc1 = 27;
constexpr int kShift2UpperShift = 30;

void emitCharacter(DecodedMessage& message, C40TextState& state, int byte) {
    if (state.upperShift) {
        byte += 128;
        state.upperShift = false;
    }
    appendMessageByte(message, byte & 0xFF);
}

void decodeShift2(DecodedMessage& message, C40TextState& state, int value) {
    // Three runs of ASCII punctuation: 0 to 14 give 33 to 47, 15 to 21 give 58 to 64, and 22 to 26
    // give 91 to 95.
    if (value <= 14) {
        emitCharacter(message, state, value + 33);
    } else if (value <= 21) {
        emitCharacter(message, state, value + 43);
    } else if (value <= 26) {
        emitCharacter(message, state, value + 69);
    } else if (value == kShift2Fnc1) {
        // Appended directly, so a pending upper shift is neither applied nor used up.
        if (state.fnc1Byte >= 0) appendMessageByte(message, state.fnc1Byte);
    } else if (value == kShift2UpperShift) {
        state.upperShift = true;
    }
}

void decodeShift3(DecodedMessage& message, C40TextState& state, int value, bool isText) {
    // In Text, 1 to 26 become the capitals 65 to 90, while 27 and above take the same offset as
    // C40: 27 gives 123.
    if (!isText || value >= 27) {
        emitCharacter(message, state, value + 96);
    } else if (value == 0) {
        emitCharacter(message, state, 96);
    } else {
        emitCharacter(message, state, value + 64);
    }
}

void decodeValue(DecodedMessage& message, C40TextState& state, int value, bool isText) {
    // Cleared before use, so a shift covers one value only. upperShift is separate and waits for
    // the next emitted character, even across a further shift.
    const int shift = state.shift;
    state.shift = 0;
    switch (shift) {
        case 1: emitCharacter(message, state, value); return;
        case 2: decodeShift2(message, state, value); return;
        case 3: decodeShift3(message, state, value, isText); return;
        default: break;
    }
    if (value <= 2) {
        state.shift = value + 1;
    } else if (value == 3) {
        emitCharacter(message, state, ' ');
    } else if (value <= 13) {
        emitCharacter(message, state, value + 44);
    } else if (value <= 39) {
        // Value 14 gives 'A' (65) in C40 and 'a' (97) in Text.
        emitCharacter(message, state, value + (isText ? 83 : 51));
    }
}

}  // namespace

int decodeC40Text(DecodedMessage& message, int pos, int end, bool isText, int fnc1Byte) {
    C40TextState state;
    state.fnc1Byte = fnc1Byte;
    while (tripletPairFollows(message.code, pos, end)) {
        int values[3];
        // The pair 89, 233 packs 23016, which splits into 14, 15, 16: "ABC" in C40. A pair without
        // values is still stepped over below.
        if (unpackTriplet(message.code[pos], message.code[pos + 1], values)) {
            for (int value : values) decodeValue(message, state, value, isText);
        }
        pos += 2;
    }
    return pos;
}

}  // namespace ecc200
