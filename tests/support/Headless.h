#pragma once

namespace nf::test
{

/// Points SDL and OpenAL at drivers that open no window and no sound device, and forgets the user's language, so
/// that a test or fuzz program behaves the same on every machine. Call it first in `main`, before any of them starts.
void MakeHeadless();

} // namespace nf::test
