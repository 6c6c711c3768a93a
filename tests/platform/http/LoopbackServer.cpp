/*
 * A small HTTP server for tests that runs on its own thread and handles one connection at a time.
 * The constructor listens on a free port and starts the thread. For each connection the request is
 * read up to its declared length, recorded under the mutex and passed to the handler, whose text
 * is sent back as it is. Every wait lasts at most 50 ms before the stop flag is looked at again,
 * so the destructor can join quickly.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Upper bound for a request, also when its Content-Length claims more.
constexpr std::size_t MaxRequestSize = 256 * 1024;
constexpr auto RequestTimeout = std::chrono::seconds(5);

// Waits up to ms for the descriptor to be readable (or writable).
bool Ready(int fd, short events, int ms)
{
    pollfd entry{fd, events, 0};
    // A hang-up or an error counts as ready too; the recv or send that follows finds out which it
    // was.
    return ::poll(&entry, 1, ms) > 0;
}

std::size_t ContentLength(const std::string& head)
{
    // Starting at the first line break skips the request line. Without the header the length is
    // zero.
    for (std::size_t line = head.find("\r\n"); line != std::string::npos; line = head.find("\r\n", line + 2)) {
        const std::string name = "content-length:";
        std::string start = head.substr(line + 2, name.size());
        for (char& c : start)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // stoul skips the blank after the colon and stops at the first character that is no digit,
        // so the 12 characters may run on into the next line.
        if (start == name)
            return std::stoul(head.substr(line + 2 + name.size(), 12));
    }
    return 0;
}

}  // namespace

TLoopbackServer::TLoopbackServer(THandler handler) : handler_(std::move(handler))
{
    ::setenv("no_proxy", "127.0.0.1", 1);  // a proxy of the environment must not take these
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free one; getsockname then tells which.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the loopback server could not listen");
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses the listener at once.
    thread_ = std::thread([this] { Serve(); });
}

TLoopbackServer::~TLoopbackServer()
{
    // The order matters: the flag ends the loops, join waits for the thread, and only then may the
    // listener it polls be closed.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

std::string TLoopbackServer::Address() const
{
    return "127.0.0.1:" + std::to_string(port_);
}

std::vector<TLoopbackRequest> TLoopbackServer::Requests() const
{
    // Returns a copy made under the lock, since the server thread may add to the list meanwhile.
    std::lock_guard lock(mutex_);
    return requests_;
}

std::string TLoopbackServer::Reply(int status, const std::string& body)
{
    return "HTTP/1.0 " + std::to_string(status) + " Status\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

void TLoopbackServer::Serve()
{
    while (!stopping_) {
        if (!Ready(listener_, POLLIN, 50))
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Answer(connection);
        ::close(connection);
    }
}

void TLoopbackServer::Answer(int connection)
{
    const auto deadline = std::chrono::steady_clock::now() + RequestTimeout;
    TLoopbackRequest request;
    std::size_t headEnd = std::string::npos;
    // Until the head is complete its length is unknown, so only the cap applies.
    std::size_t wanted = MaxRequestSize;
    char buffer[4096];
    while (request.Raw.size() < wanted && std::chrono::steady_clock::now() < deadline && !stopping_) {
        if (!Ready(connection, POLLIN, 50))
            continue;
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        request.Raw.append(buffer, static_cast<std::size_t>(got));
        // Head, blank line and body: with "POST /submit HTTP/1.0" and "Content-Length: 5" the head
        // ends at 40, so 40 + 4 + 5 = 49 bytes are wanted.
        if (headEnd == std::string::npos && (headEnd = request.Raw.find("\r\n\r\n")) != std::string::npos)
            wanted = std::min(MaxRequestSize, headEnd + 4 + ContentLength(request.Raw.substr(0, headEnd + 2)));
    }
    if (headEnd == std::string::npos)
        return;
    request.RequestLine = request.Raw.substr(0, request.Raw.find("\r\n"));
    request.Body = request.Raw.substr(headEnd + 4);
    {
        // Recorded before the handler runs, so a client that has its answer will find its request
        // in the list. The lock is released first, so the handler does not hold up Requests.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    const std::optional<std::string> reply = handler_(request);
    if (!reply) {
        // Never answer: wait for the client to give up or the server to stop.
        while (!stopping_ && !Ready(connection, POLLIN, 50)) {
        }
        return;
    }
    const auto sendDeadline = std::chrono::steady_clock::now() + RequestTimeout;
    for (std::size_t sent = 0; sent < reply->size() && !stopping_ && std::chrono::steady_clock::now() < sendDeadline;) {
        if (!Ready(connection, POLLOUT, 50))
            continue;
        // A client may close early, for example when the body is over its cap. MSG_NOSIGNAL turns
        // that into an error return instead of a SIGPIPE that would end the test program.
        const ssize_t put = ::send(connection, reply->data() + sent, reply->size() - sent, MSG_NOSIGNAL);
        if (put <= 0)
            break;
        // send may take only part of the data, so the loop goes on from there.
        sent += static_cast<std::size_t>(put);
    }
}
