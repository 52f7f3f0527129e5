/*
 * Binding a datagram socket to a name made of the user and the application id decides who holds
 * the id. A process that finds the name taken sends a datagram to it, which the holder picks up by
 * polling TakeWakeRequest.
 */
#include "platform/window/InstanceGuard.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <string>

namespace nf::platform
{

namespace
{

/// An abstract socket address: a NUL, then the name.
struct Address
{
    explicit Address(std::string name)
    {
        const size_t room = sizeof(Socket.sun_path) - 1;
        // The end of a long name is cut off below; the hash in front still tells apart names that
        // differ only there.
        if (name.size() > room)
            name = std::to_string(std::hash<std::string>()(name)) + name;
        Socket.sun_family = AF_UNIX;
        // The length is part of an abstract address: "abc" counts the NUL and three bytes, not the
        // unused rest of sun_path.
        Size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.copy(Socket.sun_path + 1, room));
    }

    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&Socket); }

    sockaddr_un Socket{};
    socklen_t Size = 0;
};

} // namespace

bool CInstanceGuard::Acquire(std::string_view applicationId)
{
    Release();
    m_Socket = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_Socket < 0)
        return true;

    const std::string id(applicationId);
    const Address address(std::to_string(getuid()) + "/" + id + "MutexNF");
    if (bind(m_Socket, address.Get(), address.Size) == 0)
        return true;

    // Read at once, since the calls below can change errno.
    const bool isTaken = errno == EADDRINUSE;
    if (isTaken)
    {
        const std::string request = "Notify" + id;
        sendto(m_Socket, request.data(), request.size(), MSG_NOSIGNAL, address.Get(), address.Size);
    }
    Release();
    return !isTaken;
}

void CInstanceGuard::Release()
{
    if (m_Socket >= 0)
        close(m_Socket);
    m_Socket = -1;
}

bool CInstanceGuard::TakeWakeRequest()
{
    char firstByte; // The socket has no other purpose, so what the request says is of no interest.
    return m_Socket >= 0 && recv(m_Socket, &firstByte, sizeof(firstByte), 0) >= 0;
}

} // namespace nf::platform
