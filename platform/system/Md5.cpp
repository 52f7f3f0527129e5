/*
 * Hashes a file through OpenSSL's EVP interface: the read loop feeds a digest context until end of
 * file, and the final step writes the result. `digest` is written only in that last step, so an
 * earlier failure leaves the caller's value as it was.
 */
#include "platform/system/Md5.h"

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace nf::platform
{

namespace
{

struct DigestContextDeleter
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

struct DescriptorCloser
{
    int Descriptor;
    ~DescriptorCloser() { close(Descriptor); }
};

} // namespace

bool ComputeFileMd5(const std::string& path, Md5Digest& digest)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    // Closes the descriptor on every return below.
    const DescriptorCloser closer{descriptor};
    posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);

    const std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        return false;

    uint8_t buffer[kMd5ReadSize];
    for (;;)
    {
        const ssize_t count = read(descriptor, buffer, sizeof(buffer));
        // A signal can interrupt the read before any byte has arrived; that is no failure, so it
        // is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        if (EVP_DigestUpdate(context.get(), buffer, static_cast<size_t>(count)) != 1)
            return false;
    }

    unsigned int length = 0;
    return EVP_DigestFinal_ex(context.get(), digest.data(), &length) == 1 && length == digest.size();
}

} // namespace nf::platform
