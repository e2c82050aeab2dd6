// The HTTP client against a real server on loopback: the request on the wire,
// the ways a reply can end, the errors, the cap, and closing.
#include "platform/framework.h"
#include "platform/headless/headless.h"
#include "tests/support/http_server.h"

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

using fw::HTTPSocket;
using fw::InternetHeaders;
using quorrel::test::HttpServer;

// The arguments of one PageReceived event, kept after the handler returns so the assertions can
// run once the loop has stopped.
struct Page {
    std::string url;
    int32_t status = -1;
    std::shared_ptr<InternetHeaders> headers;
    std::string body;
};

// Each test gets a fresh headless backend and a fresh socket. The socket's two handlers count
// every event in `events` and keep the last page or error code. Tests wait by driving the
// backend's loop with RunUntil and Advance, not by blocking.
class HttpSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is installed before the socket is made. The fixture never deletes it; it
        // only keeps the pointer to drive the socket's I/O and timers.
        backend = &fw::headless::InstallNew();
        socket = std::make_shared<HTTPSocket>();
        socket->Constructor();
        socket->AddHandler("PageReceived",
                           HTTPSocket::PageReceivedHandler([this](std::shared_ptr<HTTPSocket> s,
                                                                  std::string url,
                                                                  int32_t status,
                                                                  std::shared_ptr<InternetHeaders>
                                                                      headers,
                                                                  std::string body) {
                               // Each handler checks that the sender is the fixture's own socket,
                               // so an event from any other object fails the test.
                               EXPECT_EQ(s, socket);
                               // Both handlers add to this one counter, so `events` counts pages
                               // and errors together. The tests that expect exactly one event, or
                               // none, rely on this.
                               ++events;
                               // A second page would overwrite the first here; the checks on the
                               // `events` count catch that case instead.
                               page = Page{url, status, headers, body};
                           }));
        socket->AddHandler("Error", HTTPSocket::ErrorHandler([this](std::shared_ptr<HTTPSocket> s, int32_t code) {
                               EXPECT_EQ(s, socket);
                               ++events;
                               error = code;
                           }));
    }
    // The path is fixed, and SendsExactlyTheRequestLineAndThreeHeaders expects it verbatim in the
    // request line.
    std::string Url(int port) const { return "http://127.0.0.1:" + std::to_string(port) + "/Updates/quorrel.xml"; }
    // Returns what RunUntil returns, so false means neither handler fired within `ms`.
    bool WaitForEvent(int64_t ms = 5000) {
        return backend->RunUntil([this] { return events > 0; }, ms);
    }

    fw::headless::Headless* backend = nullptr;
    // Declared before `socket`, so members are destroyed in reverse order and the socket goes
    // first.
    HttpServer server;
    std::shared_ptr<HTTPSocket> socket;
    int events = 0;
    // Empty until the matching handler runs; has_value tells a delivered page from an error.
    std::optional<Page> page;
    std::optional<int32_t> error;
};

// The request must match byte for byte: HTTP/1.0, only the path in the request line, Host with the
// port, and the two Accept headers, ending in a blank line. Address and Port are already set when
// Get returns, before the loop runs.
TEST_F(HttpSocketTest, SendsExactlyTheRequestLineAndThreeHeaders) {
    server.SetReply(HttpServer::Reply::Ok("x"));
    socket->Get(Url(server.Port()));
    EXPECT_EQ(socket->Address(), "127.0.0.1");
    EXPECT_EQ(socket->Port(), server.Port());
    ASSERT_TRUE(WaitForEvent());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0],
              "GET /Updates/quorrel.xml HTTP/1.0\r\n"
              "Host: 127.0.0.1:" +
                  std::to_string(server.Port()) +
                  "\r\n"
                  "Accept: */*\r\n"
                  "Accept-Language: en\r\n"
                  "\r\n");
}

// Before any Get, Port reports 80 and the request headers hold their defaults. The lookups use
// differently cased names, so they also show that names match in any case. The default
// Content-length 0 does not appear in the request checked above.
TEST_F(HttpSocketTest, DefaultsBeforeAnyRequest) {
    EXPECT_EQ(socket->Port(), 80);
    EXPECT_EQ(socket->RequestHeaders()->Value("accept"), "*/*");
    EXPECT_EQ(socket->RequestHeaders()->Value("Accept-Language"), "en");
    EXPECT_EQ(socket->RequestHeaders()->Value("Content-length"), "0");
    EXPECT_FALSE(socket->Busy());
}

// One canned reply and what the page event must carry for it; `name` becomes the test's name
// through the generator lambda.
struct ReplyCase {
    const char* name;
    HttpServer::Reply reply;
    int32_t status;
    std::string body;
};
// Lets gtest print a failing case by its name instead of dumping the bytes of its Reply.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class HttpReplyTest : public HttpSocketTest, public ::testing::WithParamInterface<ReplyCase> {};

// Every reply here ends in PageReceived rather than Error, even a closed or broken connection. The
// status is 0 when no status line was read, and the body is whatever arrived.
TEST_P(HttpReplyTest, DeliversThePageWhateverTheStatus) {
    server.SetReply(GetParam().reply);
    socket->Get(Url(server.Port()));
    ASSERT_TRUE(WaitForEvent());
    EXPECT_FALSE(error.has_value());
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->url, Url(server.Port()));
    EXPECT_EQ(page->status, GetParam().status);
    EXPECT_EQ(page->body, GetParam().body);
    EXPECT_FALSE(socket->Busy());
    // One event per request, nothing afterwards.
    backend->RunUntil([] { return false; }, 100);
    // The 100 ms loop run just above, whose predicate is never true, gives a stray second event
    // time to arrive before this count.
    EXPECT_EQ(events, 1);
}

// A short update file, used as the body in several reply and stall cases.
const std::string kUpdateFile = "<CurrentVersion>1.3.0</CurrentVersion>";

INSTANTIATE_TEST_SUITE_P(
    Replies, HttpReplyTest,
    ::testing::Values(
        ReplyCase{"WithContentLength", HttpServer::Reply::Ok(kUpdateFile), 200, kUpdateFile},
        // Complete at its length although the server keeps the connection open.
        ReplyCase{
            "LengthReachedConnectionOpen", HttpServer::Reply{HttpServer::Reply::Ok("abc").bytes, false}, 200, "abc"},
        ReplyCase{"ClosedWithoutContentLength", HttpServer::Reply::Ok(kUpdateFile, 200, false), 200, kUpdateFile},
        ReplyCase{"ClosedBeforeAnyByte", HttpServer::Reply::CloseAtOnce(), 0, ""},
        ReplyCase{"BrokenInTheMiddle",
                  HttpServer::Reply::Raw("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n<CurrentVer"),
                  200,
                  "<CurrentVer"},
        ReplyCase{"ErrorStatusWithBody", HttpServer::Reply::Ok("<h1>Not Found</h1>", 404), 404, "<h1>Not Found</h1>"},
        // Not UTF-8 and nothing declared: read as Windows-1252, handed over as UTF-8.
        ReplyCase{"BinaryBody",
                  HttpServer::Reply::Ok(std::string("\0\xff\x01<Free>", 9)),
                  200,
                  std::string("\0\xc3\xbf\x01<Free>", 10)},
        // Connected, so a page whatever curl makes of it: no status line is
        // all body; past a header it will not hold, the body is not read.
        ReplyCase{"NoStatusLine", HttpServer::Reply::Raw(kUpdateFile), 0, kUpdateFile},
        ReplyCase{"HeaderLineOf300KB", HttpServer::Reply::HugeHeaders(1, 300 * 1024, kUpdateFile), 200, ""},
        ReplyCase{"TenMegabytesOfHeaderLines", HttpServer::Reply::HugeHeaders(100 * 1024, 90, kUpdateFile), 200, ""}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// The reply's headers reach the handler. content-type is looked up in lower case and still found,
// and Ok("abc") announces Content-Length 3.
TEST_F(HttpSocketTest, ReplyHeadersAreHandedOver) {
    server.SetReply(HttpServer::Reply::Ok("abc"));
    socket->Get(Url(server.Port()));
    ASSERT_TRUE(WaitForEvent());
    ASSERT_TRUE(page && page->headers);
    EXPECT_EQ(page->headers->Value("content-type"), "text/xml");
    EXPECT_EQ(page->headers->Value("Content-Length"), "3");
}

// A Turkish locale, compiled into a folder of the test's own (LOCPATH), in
// force for the object's life: there "I" and "i" are not each other's case.
class TurkishLocale {
public:
    // Every failing step returns early and leaves active_ false, so the test's assertion reports
    // it. The current locale is saved first so the destructor can restore it. mkdtemp rewrites the
    // XXXXXX in place, hence a std::string passed through data().
    TurkishLocale() {
        if (const char* now = std::setlocale(LC_ALL, nullptr)) before_ = now;
        std::string pattern = (std::filesystem::temp_directory_path() / "quorrel-locale-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        dir_ = pattern;
        // Compiles tr_TR with UTF-8 into the temporary folder with its output silenced. A nonzero
        // exit leaves the locale inactive.
        const std::string command = "localedef -i tr_TR -f UTF-8 '" + dir_ + "/tr_TR.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        // LOCPATH has to be set before setlocale so the C library looks for the compiled locale in
        // the temporary folder.
        setenv("LOCPATH", dir_.c_str(), 1);
        active_ = std::setlocale(LC_ALL, "tr_TR.UTF-8") != nullptr;
    }
    // dir_ stays empty when mkdtemp failed, so nothing is removed then. LOCPATH is unset either
    // way.
    ~TurkishLocale() {
        std::setlocale(LC_ALL, before_.c_str());
        unsetenv("LOCPATH");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Copies are disabled because two objects would each restore the locale and remove the same
    // folder.
    TurkishLocale(const TurkishLocale&) = delete;
    TurkishLocale& operator=(const TurkishLocale&) = delete;
    bool Active() const { return active_; }

private:
    // Stays "C" if setlocale reports no current locale.
    std::string before_ = "C";
    std::string dir_;
    bool active_ = false;
};

// Header names are ASCII: they match whatever their case, under any locale.
TEST_F(HttpSocketTest, HeaderNamesMatchInAnyCaseUnderATurkishLocale) {
    TurkishLocale turkish;
    ASSERT_TRUE(turkish.Active()) << "no tr_TR.UTF-8 locale could be made (localedef, the locales package)";
    // Without a locale where tolower('I') differs from 'i', the checks below could not tell
    // folding by locale from ASCII folding.
    ASSERT_NE(std::tolower('I'), 'i') << "the locale does not show the fault";

    // The InternetHeaders object is checked directly first: names stored in one case are found
    // through the other.
    InternetHeaders headers;
    headers.AppendHeader("CONTENT-DISPOSITION", "inline");
    headers.AppendHeader("x-filler", "f");
    EXPECT_EQ(headers.Value("Content-Disposition"), "inline");
    EXPECT_EQ(headers.Value("X-FILLER"), "f");
    EXPECT_EQ(headers.Value("X-F\xc4\xb0LLER"), "") << "only ASCII letters fold";

    // A reply's headers read the same way.
    server.SetReply(HttpServer::Reply::Raw("HTTP/1.0 200 OK\r\nX-FILLER: f\r\n\r\nbody"));
    socket->Get(Url(server.Port()));
    ASSERT_TRUE(WaitForEvent());
    ASSERT_TRUE(page && page->headers);
    EXPECT_EQ(page->headers->Value("x-filler"), "f");
}

// About 100 K header lines of 90 bytes each are sent. More than 100 lines are kept, but at most 64
// KiB of names plus values, and Content-Type is still among them.
TEST_F(HttpSocketTest, HeadersKeptAreBounded) {
    server.SetReply(HttpServer::Reply::HugeHeaders(100 * 1024, 90, kUpdateFile));
    socket->Get(Url(server.Port()));
    // Allows 10 s rather than the default 5 for the megabytes of header lines.
    ASSERT_TRUE(WaitForEvent(10000));
    ASSERT_TRUE(page && page->headers);
    EXPECT_EQ(page->headers->Value("Content-Type"), "text/xml");
    size_t kept = 0;
    // Only name and value bytes are summed, without separators, so the 64 KiB bound applies to
    // that sum.
    for (const auto& [name, value] : page->headers->Entries()) kept += name.size() + value.size();
    EXPECT_GT(page->headers->Entries().size(), 100u);
    EXPECT_LE(kept, size_t{64} * 1024);
}

// A refused connect raises Error alone, with no page, and the code must be 102.
TEST_F(HttpSocketTest, RefusedConnectionRaisesErrorWithItsCode) {
    socket->Get(Url(HttpServer::RefusingPort()));
    ASSERT_TRUE(WaitForEvent());
    EXPECT_FALSE(page.has_value());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, 102);
}

// Names under .invalid never resolve, so the lookup fails. Up to 30 s is allowed because name
// resolution can be slow.
TEST_F(HttpSocketTest, UnknownHostRaisesErrorWithItsCode) {
    socket->Get("http://quorrel-update-test.invalid/Updates/quorrel.xml");
    ASSERT_TRUE(WaitForEvent(30000));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, 103);
}

// A 3 MiB body is cut to exactly kMaxBody bytes, its first ones, and the page is still delivered
// with status 200.
TEST_F(HttpSocketTest, LongBodyIsCutAtTheCap) {
    std::string big(3 * 1024 * 1024, 'a');
    // Writes a digit every 1000 bytes so a cut at the wrong offset, or bytes out of order, shows
    // in the comparison. At i = 12000 the digit is '2' (12000 / 1000 = 12, and 12 mod 10 = 2).
    for (size_t i = 0; i < big.size(); i += 1000) big[i] = static_cast<char>('0' + (i / 1000) % 10);
    server.SetReply(HttpServer::Reply::Ok(big));
    socket->Get(Url(server.Port()));
    ASSERT_TRUE(WaitForEvent(10000));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body.size(), HTTPSocket::kMaxBody);
    EXPECT_EQ(page->body, big.substr(0, HTTPSocket::kMaxBody));
}

// A server that never answers keeps the request busy with no event. Meanwhile a 10 ms repeating
// timer goes on ticking, which shows the loop is not blocked. Close then ends the request at once,
// the server sees the client close, and 120 s of virtual time raise no timeout.
TEST_F(HttpSocketTest, SilentServerKeepsTheLoopRunningUntilClosed) {
    server.SetReply(HttpServer::Reply::Silent());
    int ticks = 0;
    backend->StartTimer(10, true, [&] { ++ticks; });
    socket->Get(Url(server.Port()));
    // Needs both conditions: at least 30 ticks, and the request having reached the server.
    EXPECT_TRUE(backend->RunUntil([&] { return ticks >= 30 && server.RequestCount() == 1; }, 5000));
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(socket->Busy());

    socket->Close();
    EXPECT_FALSE(socket->Busy());
    EXPECT_TRUE(server.WaitFor([](const HttpServer& s) { return s.ClientCloses() == 1; }, 5000));
    backend->RunUntil([] { return false; }, 100);
    backend->Advance(120000);  // past every limit of the request that was ended
    EXPECT_EQ(events, 0);
}

// A request ends on the monotonic (here virtual) clock: after 30 s without a
// byte, or 60 s after it started however steadily the bytes come.
constexpr int32_t kTimedOut = 104;
constexpr int64_t kStallMs = 30000, kTimeLimitMs = 60000;

// Only a reply: every stall case must end the same way, with the timeout error after 30 s without
// a byte.
struct StallCase {
    const char* name;
    HttpServer::Reply reply;
};
void PrintTo(const StallCase& c, std::ostream* os) { *os << c.name; }

class HttpStallTest : public HttpSocketTest, public ::testing::WithParamInterface<StallCase> {};

// The test first waits until BytesReceived has counted every byte of the reply, so the silence
// starts from the last byte. Then 29 s must leave the request running, and one more second ends
// it. At that point the connection is closed, and nothing further is raised even 60 s later.
TEST_P(HttpStallTest, NoByteFor30SecondsEndsWithTheTimeoutCode) {
    server.SetReply(GetParam().reply);
    socket->Get(Url(server.Port()));
    // The size of the whole reply, head included. The wait below ends once the socket has counted
    // exactly that many bytes.
    const size_t expected = GetParam().reply.bytes.size();
    ASSERT_TRUE(
        backend->RunUntil([&] { return server.RequestCount() == 1 && socket->BytesReceived() == expected; }, 5000));
    backend->Advance(kStallMs - 1000);
    EXPECT_EQ(events, 0) << "ended before 30 s without a byte";
    EXPECT_TRUE(socket->Busy());
    backend->Advance(1000);
    EXPECT_FALSE(page.has_value());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(*error, kTimedOut);
    EXPECT_FALSE(socket->Busy());
    EXPECT_TRUE(server.WaitFor([](const HttpServer& s) { return s.ClientCloses() == 1; }, 5000));
    // Advancing another 60 s checks that the ended request left no timer behind to raise a second
    // event.
    backend->Advance(kTimeLimitMs);
    EXPECT_EQ(events, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, HttpStallTest,
    ::testing::Values(StallCase{"NeverAnswers", HttpServer::Reply::Silent()},
                      StallCase{"HeadThenNothing", HttpServer::Reply::ShortOfItsLength(100, "")},
                      StallCase{"FewerBytesThanPromised",
                                HttpServer::Reply::ShortOfItsLength(100, "<CurrentVersion>1.3.0</Curr")}),
    [](const ::testing::TestParamInfo<StallCase>& info) { return std::string(info.param.name); });

// One byte every virtual second never lets 30 s pass in silence. Even so, the request ends 60 s
// after it started, with kTimedOut and no page.
TEST_F(HttpSocketTest, AByteASecondEndsAtTheTimeLimit) {
    const HttpServer::Reply head = HttpServer::Reply::ShortOfItsLength(1000, "");
    server.SetReply(head);
    socket->Get(Url(server.Port()));
    // Taken right after Get, so the 60 s limit is measured from here.
    const int64_t started = backend->Elapsed();
    size_t received = head.bytes.size();
    ASSERT_TRUE(backend->RunUntil([&] { return socket->BytesReceived() == received; }, 5000));
    // Feeds one byte and one virtual second per step until 2 s short of the limit, checking after
    // each step that nothing has ended yet.
    while (backend->Elapsed() - started < kTimeLimitMs - 2000) {
        server.Send("x");
        ++received;
        ASSERT_TRUE(backend->RunUntil([&] { return socket->BytesReceived() == received; }, 5000));
        ASSERT_EQ(events, 0) << "ended after " << backend->Elapsed() - started << " ms although bytes came";
        backend->Advance(1000);
    }
    EXPECT_EQ(events, 0);
    // Advances exactly to the 60 s mark from `started`. For example, at 58000 ms elapsed it
    // advances 2000 ms.
    backend->Advance(kTimeLimitMs - (backend->Elapsed() - started));
    ASSERT_TRUE(error.has_value()) << "still running at the time limit";
    EXPECT_EQ(*error, kTimedOut);
    EXPECT_FALSE(page.has_value());
}

// The reply is held back 100 ms. Close comes after the request reached the server but before the
// reply arrives, and the 300 ms of loop that follow must raise no event.
TEST_F(HttpSocketTest, ReplyAfterCloseRaisesNothing) {
    server.SetReply(HttpServer::Reply::Ok(kUpdateFile).After(100));
    socket->Get(Url(server.Port()));
    ASSERT_TRUE(backend->RunUntil([&] { return server.RequestCount() == 1; }, 5000));
    socket->Close();
    backend->RunUntil([] { return false; }, 300);
    EXPECT_EQ(events, 0);
}

// A second Get, while the first waits on a silent server, drops the first connection, which the
// first server sees as a client close. Only the second page is delivered.
TEST_F(HttpSocketTest, GetAgainReplacesTheEarlierRequest) {
    HttpServer second;
    server.SetReply(HttpServer::Reply::Silent());
    second.SetReply(HttpServer::Reply::Ok("second"));
    socket->Get(Url(server.Port()));
    ASSERT_TRUE(backend->RunUntil([&] { return server.RequestCount() == 1; }, 5000));
    socket->Get(Url(second.Port()));
    ASSERT_TRUE(WaitForEvent());
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->body, "second");
    EXPECT_TRUE(server.WaitFor([](const HttpServer& s) { return s.ClientCloses() == 1; }, 5000));
}

// With a proxy set, the socket connects to the proxy's address and port. The request line carries
// the absolute URL, and Host names the URL's host, so the host name itself never has to resolve.
TEST_F(HttpSocketTest, ProxyReceivesTheRequestForTheNamedHost) {
    server.SetReply(HttpServer::Reply::Ok("via proxy"));
    socket->SetProperty("HTTPProxyAddress", std::string("127.0.0.1"));
    socket->SetProperty("HTTPProxyPort", int32_t{server.Port()});
    socket->Get("http://updates.quorrel.example/Updates/quorrel.xml");
    ASSERT_TRUE(WaitForEvent());
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->body, "via proxy");
    ASSERT_EQ(server.Requests().size(), 1u);
    // rfind from position 0 checks that the request begins with this line.
    EXPECT_EQ(server.Requests()[0].rfind("GET http://updates.quorrel.example/Updates/quorrel.xml HTTP/1.0\r\n", 0), 0u);
    EXPECT_NE(server.Requests()[0].find("\r\nHost: updates.quorrel.example\r\n"), std::string::npos);
}

// The Host line carries the port whenever the URL names one, the default
// port included.
struct HostCase {
    const char* name;
    std::string url, host;
};
void PrintTo(const HostCase& c, std::ostream* os) { *os << c.name; }

class HttpHostTest : public HttpSocketTest, public ::testing::WithParamInterface<HostCase> {};

// The proxy lets any host name be requested from the loopback server; the Host line must carry
// exactly what the URL names.
TEST_P(HttpHostTest, HostNamesThePortThatTheUrlNames) {
    server.SetReply(HttpServer::Reply::Ok("via proxy"));
    socket->SetProperty("HTTPProxyAddress", std::string("127.0.0.1"));
    socket->SetProperty("HTTPProxyPort", int32_t{server.Port()});
    socket->Get(GetParam().url);
    ASSERT_TRUE(WaitForEvent());
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    EXPECT_NE(request.find("\r\nHost: " + GetParam().host + "\r\n"), std::string::npos) << request;
    // find and rfind return the same position only when "Host:" occurs at most once. With the line
    // found above, that means exactly once.
    EXPECT_EQ(request.find("Host:"), request.rfind("Host:")) << "one Host line";
}

INSTANTIATE_TEST_SUITE_P(
    Urls, HttpHostTest,
    ::testing::Values(
        HostCase{"NoPort", "http://updates.quorrel.example/Updates/quorrel.xml", "updates.quorrel.example"},
        HostCase{
            "DefaultPortNamed", "http://updates.quorrel.example:80/Updates/quorrel.xml", "updates.quorrel.example:80"},
        HostCase{
            "OtherPort", "http://updates.quorrel.example:8080/Updates/quorrel.xml", "updates.quorrel.example:8080"}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.name); });

}  // namespace
