/*
 * A platform given one key hands it out once; the next wait throws KeysExhausted instead of
 * blocking the test.
 */
#include "support/headless_platform.h"
#include "support/frames.h"

#include <gtest/gtest.h>

namespace quarlow {

TEST(HeadlessPlatform, KeysExhaustedInsteadOfHanging) {
    HeadlessPlatform platform;
    platform.press({'a', 0});
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).entry, (KeyEntry{'a', 0}));
    EXPECT_THROW(platform.waitEvent(anyQueueRoom), KeysExhausted);
}

}  // namespace quarlow
