// Feeds arbitrary terminal input, with pauses, to the key decoder. Every key
// must be a byte, every 0 must be followed by its scan code, and nothing may
// stay waiting once the input has paused long enough.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::platform::KeyDecoder decoder(40);
    std::int64_t now = 0;
    std::vector<int> keys;
    for (std::size_t i = 0; i < size; ++i) {
        // 0xFE n: a pause of n milliseconds before the next byte.
        if (data[i] == 0xFE && i + 1 < size) {
            now += data[++i];
            decoder.expire(now);
        } else {
            decoder.feed(data[i], now);
        }
        while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    }
    now += 1000;
    decoder.expire(now);
    if (decoder.deadline().has_value()) std::abort();
    while (decoder.hasKey()) keys.push_back(decoder.takeKey());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] < 0 || keys[i] > 255) std::abort();
        if (keys[i] == 0) {
            if (i + 1 >= keys.size() || keys[i + 1] == 0) std::abort();
            ++i;
        }
    }
    return 0;
}
