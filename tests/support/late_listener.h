// A loopback port that refuses connections until the test lets it listen,
// and then counts the connections that arrive: a request that fails to
// connect first, and any later one seen. Header-only, for the logic and the
// end-to-end tests.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace quorrel::test {

class LateListener {
public:
    LateListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // Bound but not listening: a connection to the port is refused.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("late listener: no port");
        port_ = ntohs(addr.sin_port);
    }
    ~LateListener() { ::close(fd_); }
    LateListener(const LateListener&) = delete;
    LateListener& operator=(const LateListener&) = delete;

    int Port() const { return port_; }
    // From now on connections are accepted by the system and wait for us.
    void Listen() {
        if (::listen(fd_, 16) != 0) throw std::runtime_error("late listener: cannot listen");
    }
    // The connections that arrived since Listen, taken now.
    int Accepted() {
        for (;;) {
            const int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (conn < 0) return accepted_;
            ::close(conn);
            ++accepted_;
        }
    }

private:
    int fd_ = -1, port_ = 0, accepted_ = 0;
};

}  // namespace quorrel::test
