#pragma once

#include <csetjmp>
#include <cstdio> // jpeglib.h uses FILE and size_t without declaring them.

#include <jpeglib.h>

namespace nf::misc::imagelib
{

/// Makes libjpeg print an error and jump to `Recovery` instead of ending the program. No function that the jump
/// crosses may hold an object with a destructor.
struct JpegErrors : jpeg_error_mgr
{
    std::jmp_buf Recovery;

    JpegErrors()
    {
        jpeg_std_error(this);
        error_exit = [](j_common_ptr codec) {
            codec->err->output_message(codec);
            std::longjmp(static_cast<JpegErrors*>(codec->err)->Recovery, 1);
        };
    }
};

} // namespace nf::misc::imagelib
