#pragma once
// A small RTMP server for tests, on librtmp's server side, on loopback. By default it answers
// connect and createStream (stream ids 1, 2, ... per connection), remembers what each connection
// publishes and plays, and relays media between connections: a connection may publish and play
// at once, as the call server lets a call's one connection do. Every message it receives is
// recorded; a test may take over the answer to any message and send its own.
#include <librtmp/rtmp.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace callstest {

struct ServerMessage {
    int connection = 0;
    std::uint8_t type = 0;
    int channel = 0;
    std::uint8_t headerType = 0;
    std::int32_t streamId = 0;
    std::uint32_t timestamp = 0;  // absolute, as the reader sums the deltas
    std::vector<std::uint8_t> body;
    std::string command;  // invokes: the command's name
    double transactionId = 0;
    std::vector<std::string> strings;  // invokes: the string arguments after the command object
    std::vector<double> numbers;       // invokes: the number arguments after the transaction id
};

class FakeRtmpServer {
public:
    // Return true when the test answered the message itself (the default answer is skipped).
    using Hook = std::function<bool(FakeRtmpServer&, const ServerMessage&)>;

    FakeRtmpServer();
    ~FakeRtmpServer();
    FakeRtmpServer(const FakeRtmpServer&) = delete;
    FakeRtmpServer& operator=(const FakeRtmpServer&) = delete;

    // Set before the first connection arrives.
    void setHook(Hook hook) { hook_ = std::move(hook); }

    std::string url() const;  // rtmp://127.0.0.1:<port>/call

    std::vector<ServerMessage> messages() const;
    // Waits until pred holds for the messages received so far.
    bool waitFor(const std::function<bool(const std::vector<ServerMessage>&)>& pred, double seconds = 10);
    // Waits until the connection's client has gone (end of stream or error).
    bool waitForDisconnect(int connection, double seconds = 10);
    // Ends the connection from the server's side at once, failing a write blocked on it.
    void cutOff(int connection);

    // Thread-safe writes to a connection.
    bool sendResult(int connection, double transactionId, double streamId);
    bool sendCommand(int connection, const std::string& name, double transactionId, int streamId = 0);
    bool sendMessage(int connection, std::uint8_t type, int channel, int streamId, const std::vector<std::uint8_t>& body);

private:
    struct Connection;
    void acceptLoop();
    void serve(std::shared_ptr<Connection> c);
    void handleDefault(Connection& c, const ServerMessage& m);
    bool send(Connection& c, RTMPPacket& p);
    std::shared_ptr<Connection> connection(int index) const;

    int listener_ = -1;
    int port_ = 0;
    Hook hook_;
    std::thread acceptThread_;
    std::atomic<bool> stopping_{false};

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::vector<ServerMessage> messages_;
};

// AMF0 command bodies for tests.
std::vector<std::uint8_t> amfString(const std::string& s);  // type marker, length, bytes
std::vector<std::uint8_t> amfNumber(double d);

}  // namespace callstest
