// Message records are not built yet.
#include "decode/decoded_message.h"

namespace ecc200 {

DecodedMessage* createMessage(int) { return nullptr; }

void destroyMessage(DecodedMessage*& message) { message = nullptr; }

void decodeData(DecodedMessage& message, int) { message.outputIdx = 0; }

}  // namespace ecc200
