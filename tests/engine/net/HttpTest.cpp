/*
 * Drives the HTTP client end to end against servers running inside the test process, on loopback
 * ports the kernel picks. A test scripts replies by path, starts requests with a callback, then
 * runs deliveries and checks the result, what the server received and what is on disk. The fixture
 * switches time to deterministic, so a delivery waits for outstanding answers; the tests about
 * live runs switch that off themselves. Every fixture test also carries a hidden check: TearDown
 * fails it if anything was logged while it ran.
 */
#include "engine/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "TestHttpServer.h"
#include "TestTlsServer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;
using Reply = TestHttpServer::Reply;

namespace {

// Records what a callback was given. The count lets a test tell a callback that never ran from one
// that ran twice, which the result alone would not show.
struct Completion {
    int calls = 0;
    HttpResult result;
    HttpCallback callback() {
        // The callback holds the address of this object, so a Completion has to stay in place and
        // outlive every request that may still complete into it.
        return [this](HttpResult r) {
            ++calls;
            result = std::move(r);
        };
    }
};

// Short time-outs keep the failing cases quick.
HttpRequest request(std::string url) {
    // Tests that need a tighter limit overwrite these fields afterwards, such as the 0.3 s total
    // used for stalls.
    HttpRequest r;
    r.url = std::move(url);
    r.connectTimeoutSeconds = 2;
    r.timeoutSeconds = 5;
    return r;
}

// Reads in binary so that bytes compare exactly. A file that cannot be opened reads as an empty
// string, so a lost file shows up as a mismatch with the expected text.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary and closes at the end of the statement, so the text is in the file
// before the next line starts a download over it.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Lists names only, folders included. Directory order is unspecified, hence the sort: without it,
// comparisons with a fixed list could fail at random.
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Most cases run as a headless run does: the next delivery waits for the answer, so one call
// completes the request.
class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::setDeterministic(true);
        Log::setQuiet(true);
        // Collects every log line for the check in TearDown. The hook captures the fixture, so it
        // has to be removed before the fixture is destroyed.
        Log::setHook(
            [this](std::string_view text, std::string_view, LogType) { m_logged.emplace_back(text); });
        // mkdtemp replaces the six X characters in place, which is why the path is held in a
        // writable string. Each test gets its own folder, so the exact listings from filesIn see
        // only that test's files.
        std::string pattern = (std::filesystem::temp_directory_path() / "glidepath_net_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }

    // Shutdown comes first, while the log hook, the folder and the server still exist, so lines
    // logged while the client stops are still caught. The next test in the process uses the client
    // again, so it has to work after a shutdown. The error code overload keeps a failed clean-up
    // from throwing. The first logged line is read only when the check fails, so an empty list is
    // never accessed.
    void TearDown() override {
        Http::shutdown();
        Time::setDeterministic(false);
        Log::setHook(nullptr);
        Log::setQuiet(false);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
        // Addresses, headers and bodies may hold tokens: the client writes none of them anywhere.
        EXPECT_TRUE(m_logged.empty()) << m_logged.front();
    }

    // Relies on the deterministic mode from SetUp: the single delivery has to run the callback
    // before this returns, because the callback points at the local Completion.
    HttpResult fetch(HttpRequest r) {
        Completion done;
        Http::get(std::move(r), done.callback());
        Http::deliverCompletions();
        EXPECT_EQ(done.calls, 1);
        return done.result;
    }

    // A live run: deliveries take what has finished and never wait.
    void deliverUntil(const std::function<bool()>& finished) {
        // Running into the deadline is not reported here. The caller has to check its own
        // condition afterwards, as the tests do with the recorded calls.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!finished() && std::chrono::steady_clock::now() < deadline) {
            Http::deliverCompletions();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // googletest builds a new fixture for each test, so scripted paths, recorded requests and the
    // hang-up count start empty. The server is destroyed after TearDown and is therefore still up
    // during the client's shutdown.
    TestHttpServer m_server;
    std::filesystem::path m_dir;
    std::vector<std::string> m_logged;
};

TEST_F(HttpTest, GetDeliversTheWholeBodyToMemory) {
    // The explicit length of 11 (6 + 1 + 4) keeps the zero byte and what follows it; without it
    // the literal would end at "binary". The 100000 further bytes make a body far larger than a
    // single small read.
    std::string body = std::string("binary\0body", 11) + std::string(100000, 'x');
    m_server.on("/data", Reply::answer(200, body));

    HttpResult result = fetch(request(m_server.url("/data")));

    EXPECT_TRUE(result.ok()) << httpErrorKindName(result.error);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, body);
    ASSERT_EQ(m_server.requests().size(), 1u);
    // requests() returns a copy, and this one is not const because operator[] on the headers may
    // insert. The test server stores header names in lower case, so lookups have to use that form.
    TestHttpServer::Request received = m_server.requests()[0];
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.target, "/data");
    EXPECT_EQ(received.headers["user-agent"].rfind("Glidepath/", 0), 0u);
}

TEST_F(HttpTest, DownloadReplacesTheFileOnlyOnSuccess) {
    // The old file has to survive every failure byte for byte, so each case states the content
    // expected afterwards and not only the error.
    struct Case {
        const char* name;
        Reply reply;
        HttpErrorKind error;
        std::string fileAfter;
    };
    const std::vector<Case> cases = {
        {"success", Reply::answer(200, "new clip"), HttpErrorKind::None, "new clip"},
        {"error status", Reply::answer(404, "missing"), HttpErrorKind::HttpStatus, "old clip"},
        {"over the cap", Reply::answer(200, std::string(2000, 'x')), HttpErrorKind::TooLarge, "old clip"},
        {"over the cap, length unknown", Reply::answer(200, std::string(2000, 'x')).withLength(false),
         HttpErrorKind::TooLarge, "old clip"},
        {"stall", Reply::stalled(), HttpErrorKind::Timeout, "old clip"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::filesystem::path file = m_dir / "VideoAd.mp4";
        writeFile(file, "old clip");
        std::string path = "/clip" + std::to_string(i);
        m_server.on(path, cases[i].reply);
        // One set of limits serves all cases: "new clip" is 8 bytes and fits under 1024, the 2000
        // byte bodies do not, and only the stalled reply lasts long enough to reach 0.3 s.
        HttpRequest r = request(m_server.url(path));
        r.maxBytes = 1024;
        r.timeoutSeconds = 0.3;

        Completion done;
        Http::download(r, file, done.callback());
        Http::deliverCompletions();

        ASSERT_EQ(done.calls, 1);
        EXPECT_EQ(done.result.error, cases[i].error);
        EXPECT_EQ(done.result.body, "");
        EXPECT_EQ(readFile(file), cases[i].fileAfter);
        // No temporary file is left behind, whatever the outcome.
        EXPECT_EQ(filesIn(m_dir), std::vector<std::string>{"VideoAd.mp4"});
    }
}

// The two targets fail at opposite ends of a download: the first when the temporary file is
// created, the second when the finished file is moved into place. Both have to be reported as the
// same kind of error.
TEST_F(HttpTest, ADownloadThatCannotBeWrittenFailsAsAFileError) {
    m_server.on("/clip", Reply::answer(200, "clip"));
    std::filesystem::create_directories(m_dir / "taken" / "inside");
    const std::vector<std::filesystem::path> targets = {
        m_dir / "absent" / "VideoAd.mp4", // no such folder for the temporary file
        m_dir / "taken",                  // a folder stands where the file would be renamed to
    };
    for (const std::filesystem::path& target : targets) {
        SCOPED_TRACE(target);
        Completion done;
        Http::download(request(m_server.url("/clip")), target, done.callback());
        Http::deliverCompletions();
        ASSERT_EQ(done.calls, 1);
        EXPECT_EQ(done.result.error, HttpErrorKind::File);
    }
    // The second target's temporary file would lie beside "taken", so these listings also prove
    // that a failed rename cleans up after itself.
    EXPECT_EQ(filesIn(m_dir), std::vector<std::string>{"taken"});
    EXPECT_EQ(filesIn(m_dir / "taken"), std::vector<std::string>{"inside"});
}

TEST_F(HttpTest, PostFormSendsEncodedFieldsAndHeadersAsGiven) {
    // The text value holds the characters that break a form when sent raw: & and = split fields, +
    // decodes to a space, and a literal %20 would come back as a space unless its percent sign is
    // itself encoded. The last two bytes are one UTF-8 character.
    const HttpForm fields = {
        {"channelId", "C0123"},
        {"text", "{\"a\": 1.5}\n& b=c+d %20 \xC3\xA9"},
        {"empty", ""},
    };
    m_server.on("/post", Reply::answer(200, "posted"));
    m_server.on("/refuse", Reply::answer(500, "server trace with secrets"));
    HttpRequest r = request(m_server.url("/post"));
    r.headers = {"Authorization: Bearer tok-123", "X-Extra: 1"};

    Completion posted, refused;
    Http::postForm(r, fields, posted.callback());
    r.url = m_server.url("/refuse");
    Http::postForm(r, fields, refused.callback());
    Http::deliverCompletions();

    ASSERT_EQ(posted.calls, 1);
    EXPECT_TRUE(posted.result.ok());
    EXPECT_EQ(posted.result.body, "posted");
    ASSERT_EQ(refused.calls, 1);
    EXPECT_EQ(refused.result.error, HttpErrorKind::HttpStatus);
    EXPECT_EQ(refused.result.status, 500);
    EXPECT_EQ(refused.result.body, "");

    ASSERT_EQ(m_server.requests().size(), 2u);
    // Both requests carry the same fields and headers and get the same checks, so it does not
    // matter which one reached the server first.
    for (TestHttpServer::Request received : m_server.requests()) {
        EXPECT_EQ(received.method, "POST");
        EXPECT_EQ(received.headers["content-type"], "application/x-www-form-urlencoded");
        EXPECT_EQ(received.headers["authorization"], "Bearer tok-123");
        EXPECT_EQ(received.headers["x-extra"], "1");
        EXPECT_EQ(decodeForm(received.body), fields);
    }
}

TEST_F(HttpTest, OnlyA2xxAnswerSucceeds) {
    struct Case {
        int status;
        HttpErrorKind error;
    };
    // The expected body follows from the status: a failed answer has its page dropped, so "page"
    // is expected for 200 and 201 only.
    const std::vector<Case> cases = {
        {200, HttpErrorKind::None},       {201, HttpErrorKind::None},       {204, HttpErrorKind::None},
        {301, HttpErrorKind::HttpStatus}, {404, HttpErrorKind::HttpStatus}, {500, HttpErrorKind::HttpStatus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        std::string path = "/status" + std::to_string(c.status);
        // 204 carries no body; the 301 has no Location to follow.
        m_server.on(path, Reply::answer(c.status, c.status == 204 ? "" : "page"));
        HttpResult result = fetch(request(m_server.url(path)));
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.body, c.error == HttpErrorKind::None && c.status != 204 ? "page" : "");
    }
}

TEST_F(HttpTest, RedirectsAreFollowedUpToThreeAndOnlyToHttp) {
    // Scripts a chain of redirects and returns its first address. With 3 hops, /three1 leads to
    // /three2, then /three3, then /three-end, so hops counts the redirects and not the pages.
    auto chain = [&](const std::string& name, int hops) {
        for (int i = 1; i <= hops; ++i) {
            std::string next = i == hops ? "/" + name + "-end" : "/" + name + std::to_string(i + 1);
            m_server.on("/" + name + std::to_string(i), Reply::redirect(next));
        }
        m_server.on("/" + name + "-end", Reply::answer(200, "arrived"));
        return m_server.url("/" + name + "1");
    };
    // Tells how far a chain was followed, judging by the targets that reached the server.
    auto requested = [&](const std::string& target) {
        for (const TestHttpServer::Request& r : m_server.requests())
            if (r.target == target) return true;
        return false;
    };

    HttpResult three = fetch(request(chain("three", 3)));
    EXPECT_TRUE(three.ok()) << httpErrorKindName(three.error);
    EXPECT_EQ(three.body, "arrived");

    // The third redirect leads to /four4, which is requested and answers with a fourth. That one
    // is not followed, so the result keeps its 302 and /four-end is never asked for.
    HttpResult four = fetch(request(chain("four", 4)));
    EXPECT_EQ(four.error, HttpErrorKind::Redirect);
    EXPECT_EQ(four.status, 302);
    EXPECT_TRUE(requested("/four4"));
    EXPECT_FALSE(requested("/four-end"));

    // The first request is plain HTTP and valid, so the scheme has to be checked again for each
    // redirect target. Each turn scripts /elsewhere anew.
    for (std::string target :
         {"ftp://127.0.0.1:" + std::to_string(m_server.port()) + "/x", std::string("file:///etc/hostname")}) {
        SCOPED_TRACE(target);
        m_server.on("/elsewhere", Reply::redirect(target));
        HttpResult result = fetch(request(m_server.url("/elsewhere")));
        EXPECT_EQ(result.error, HttpErrorKind::Redirect);
        EXPECT_EQ(result.body, "");
    }
}

TEST_F(HttpTest, AuthorizationIsNotCarriedToAnotherServer) {
    TestHttpServer other;
    other.on("/landing", Reply::answer(200, "landed"));
    m_server.on("/hop", Reply::redirect(other.url("/landing")));
    HttpRequest r = request(m_server.url("/hop"));
    r.headers = {"Authorization: Bearer tok-123"};

    HttpResult result = fetch(r);

    EXPECT_TRUE(result.ok()) << httpErrorKindName(result.error);
    ASSERT_EQ(m_server.requests().size(), 1u);
    EXPECT_EQ(m_server.requests()[0].headers.count("authorization"), 1u);
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_EQ(other.requests()[0].headers.count("authorization"), 0u);
}

TEST_F(HttpTest, TheTotalTimeOutEndsStallsAndTrickles) {
    struct Case {
        const char* name;
        Reply reply;
        long status;
    };
    // The trickled body needs at least 40 x 50 ms = 2 s, well past the 0.3 s limit, although bytes
    // keep arriving. Its head is sent before the first pause, so the status is already 200 when
    // time runs out; the stalled reply never gets that far and leaves 0.
    const std::vector<Case> cases = {
        {"no answer", Reply::stalled(), 0},
        {"answer at a byte every 50 ms", Reply::answer(200, std::string(40, 'x')).trickling(50), 200},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string path = "/slow" + std::to_string(i);
        m_server.on(path, cases[i].reply);
        HttpRequest r = request(m_server.url(path));
        r.timeoutSeconds = 0.3;
        HttpResult result = fetch(r);
        EXPECT_EQ(result.error, HttpErrorKind::Timeout);
        EXPECT_EQ(result.status, cases[i].status);
        EXPECT_EQ(result.body, "");
    }
}

TEST_F(HttpTest, TheByteCapFailsLongerBodies) {
    struct Case {
        const char* name;
        std::size_t bodyBytes;
        bool lengthKnown;
        HttpErrorKind error;
    };
    // The cap is inclusive: 100 bytes pass and 101 fail. Without a Content-Length the client
    // learns the size only by counting what arrives, so both ways of finding out are tried on each
    // side of the limit.
    const std::vector<Case> cases = {
        {"announced, over", 101, true, HttpErrorKind::TooLarge},
        {"unannounced, over", 101, false, HttpErrorKind::TooLarge},
        {"announced, at the cap", 100, true, HttpErrorKind::None},
        {"unannounced, at the cap", 100, false, HttpErrorKind::None},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string path = "/big" + std::to_string(i);
        m_server.on(
            path, Reply::answer(200, std::string(cases[i].bodyBytes, 'x')).withLength(cases[i].lengthKnown));
        HttpRequest r = request(m_server.url(path));
        r.maxBytes = 100;
        HttpResult result = fetch(r);
        EXPECT_EQ(result.error, cases[i].error);
        EXPECT_EQ(result.body.size(), cases[i].error == HttpErrorKind::None ? cases[i].bodyBytes : 0u);
    }
}

// The connection is refused before any HTTP is spoken, which leaves the status at 0.
TEST_F(HttpTest, AClosedPortIsAConnectFailure) {
    HttpResult result = fetch(request("http://127.0.0.1:" + std::to_string(closedPort()) + "/"));
    EXPECT_EQ(result.error, HttpErrorKind::Connect);
    EXPECT_EQ(result.status, 0);
}

TEST_F(HttpTest, MalformedRequestsFailWithoutTouchingTheNetwork) {
    std::string port = std::to_string(m_server.port());
    struct Case {
        std::string url;
        std::vector<std::string> headers;
        HttpErrorKind error;
    };
    // The address cases cover schemes other than HTTP, a missing scheme, an empty address, a
    // missing host and a raw space. The header cases cover a line break that would smuggle in a
    // second header, a line without a colon and an empty name.
    const std::vector<Case> cases = {
        {"ftp://127.0.0.1:" + port + "/clip", {}, HttpErrorKind::BadUrl},
        {"file:///etc/hostname", {}, HttpErrorKind::BadUrl},
        {"gopher://127.0.0.1:" + port + "/", {}, HttpErrorKind::BadUrl},
        {"127.0.0.1:" + port + "/clip", {}, HttpErrorKind::BadUrl},
        {"", {}, HttpErrorKind::BadUrl},
        {"http://", {}, HttpErrorKind::BadUrl},
        {"http://127.0.0.1:" + port + "/a b", {}, HttpErrorKind::BadUrl},
        {m_server.url("/ok"), {"X-A: 1\r\nX-B: 2"}, HttpErrorKind::BadRequest},
        {m_server.url("/ok"), {"NoColon"}, HttpErrorKind::BadRequest},
        {m_server.url("/ok"), {": no name"}, HttpErrorKind::BadRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        HttpRequest r = request(c.url);
        r.headers = c.headers;
        Completion done;
        HttpHandle handle = Http::get(r, done.callback());
        // Even a refusal waits for the delivery point.
        EXPECT_EQ(done.calls, 0);
        EXPECT_TRUE(Http::pending(handle));
        Http::deliverCompletions();
        ASSERT_EQ(done.calls, 1);
        EXPECT_EQ(done.result.error, c.error);
        EXPECT_EQ(done.result.status, 0);
    }
    // No reply is scripted for /ok, yet a request for it would still show up here: the server
    // records a request before answering, even when all it has is a 404.
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(HttpTest, ARequestDiesWithItsOwner) {
    Scene scene;
    GameObject& owner = scene.createObject("Owner");
    // The answer is 5 s away and the time-out is 10 s, so neither can end the transfer before the
    // owner is destroyed.
    m_server.on("/slow", Reply::answer(200, "late").after(5000));
    HttpRequest r = request(m_server.url("/slow"));
    r.timeoutSeconds = 10;
    r.owner = owner;
    Completion done;
    HttpHandle handle = Http::get(r, done.callback());
    // Waits until the request has reached the server, so the owner dies during a running transfer
    // and not before it was sent.
    ASSERT_TRUE(m_server.waitForRequests(1));

    scene.destroy(owner);
    // A live owner would have this delivery wait for the answer; a dead one is cancelled first.
    Http::deliverCompletions();

    EXPECT_EQ(done.calls, 0);
    EXPECT_FALSE(Http::pending(handle));
    // The transfer itself was stopped, not left to run.
    EXPECT_TRUE(m_server.waitForHangUps(1));

    // An owner already gone: nothing is sent and nothing completes.
    HttpHandle none = Http::get(r, done.callback());
    EXPECT_FALSE(none);
    Http::deliverCompletions();
    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(m_server.requests().size(), 1u);
}

TEST_F(HttpTest, ACallbackCanCancelOrOrphanLaterCompletionsOfTheSameFrame) {
    Scene scene;
    GameObject& second = scene.createObject("Second");
    m_server.on("/quick", Reply::answer(200, "q"));
    HttpRequest r = request(m_server.url("/quick"));

    Completion orphaned, cancelled;
    HttpHandle third;
    int firstCalls = 0;
    // third is captured by reference because it is assigned only after this request was made; the
    // callback reads it at delivery. A delivery that checked owners and cancellations just once,
    // before its first callback, would still run the other two.
    Http::get(r, [&](HttpResult) {
        ++firstCalls;
        scene.destroy(second);
        Http::cancel(third);
    });
    r.owner = second;
    Http::get(r, orphaned.callback());
    // Clears the owner again, so only the cancel can stop the third request and the two reasons
    // are tested apart.
    r.owner = nullptr;
    third = Http::get(r, cancelled.callback());
    Http::deliverCompletions();

    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(orphaned.calls, 0);
    EXPECT_EQ(cancelled.calls, 0);
    EXPECT_EQ(Http::pendingCount(), 0u);
}

TEST_F(HttpTest, ACallbackThatThrowsLeavesTheRestForTheNextDelivery) {
    m_server.on("/quick", Reply::answer(200, "q"));
    Completion second;
    // The throwing callback has to be gone from the queue as well: were it kept, the second
    // delivery would throw again and the count at the end would not be 0.
    Http::get(request(m_server.url("/quick")), [](HttpResult) { throw std::runtime_error("game fault"); });
    Http::get(request(m_server.url("/quick")), second.callback());

    EXPECT_THROW(Http::deliverCompletions(), std::runtime_error);
    EXPECT_EQ(second.calls, 0);
    Http::deliverCompletions();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(Http::pendingCount(), 0u);
}

TEST_F(HttpTest, ACancelledDownloadLeavesTheOlderFile) {
    std::filesystem::path file = m_dir / "VideoAd.mp4";
    writeFile(file, "old clip");
    // 4000 bytes at 2 ms or more each take at least 8 s, so the cancel arrives while the body is
    // still coming in.
    m_server.on("/clip", Reply::answer(200, std::string(4000, 'n')).trickling(2));
    Completion done;
    HttpHandle handle = Http::download(request(m_server.url("/clip")), file, done.callback());
    ASSERT_TRUE(m_server.waitForRequests(1));

    Http::cancel(handle);
    EXPECT_FALSE(Http::pending(handle));
    Http::deliverCompletions();
    EXPECT_TRUE(m_server.waitForHangUps(1));
    // The files are checked only after the shutdown, which gives the client until then to remove
    // its temporary file. TearDown shuts down once more, so a repeated shutdown has to be
    // harmless.
    Http::shutdown();

    EXPECT_EQ(done.calls, 0);
    EXPECT_EQ(readFile(file), "old clip");
    EXPECT_EQ(filesIn(m_dir), std::vector<std::string>{"VideoAd.mp4"});
}

TEST_F(HttpTest, CompletionsRunOnlyAtTheDeliveryPointOnTheMainThread) {
    // In deterministic mode the delivery itself waits for the answer; a live run is needed to see
    // an answer arrive with no delivery in progress.
    Time::setDeterministic(false);
    m_server.on("/quick", Reply::answer(200, "q"));
    const std::thread::id mainThread = std::this_thread::get_id();
    bool delivering = false;
    // Each entry holds the thread the callback ran on and the state of the delivering flag at that
    // moment.
    std::vector<std::pair<std::thread::id, bool>> calls;
    Http::get(request(m_server.url("/quick")),
              [&](HttpResult) { calls.emplace_back(std::this_thread::get_id(), delivering); });

    ASSERT_TRUE(m_server.waitForRequests(1));
    // Long enough for the answer to be in: finishing the transfer runs nothing.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(calls.empty());

    deliverUntil([&] {
        delivering = true;
        Http::deliverCompletions();
        delivering = false;
        return !calls.empty();
    });
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, mainThread);
    EXPECT_TRUE(calls[0].second);
}

TEST_F(HttpTest, DeterministicRunsTakeEachCompletionAtTheNextFrameInRequestOrder) {
    // The 300 ms delay makes the second request finish first, so order of completion and order of
    // request differ and the test can tell them apart.
    m_server.on("/slow", Reply::answer(200, "slow").after(300));
    m_server.on("/fast", Reply::answer(200, "fast"));
    std::vector<std::string> order;
    auto note = [&](HttpResult r) { order.push_back(r.body); };

    Http::get(request(m_server.url("/slow")), note);
    Http::get(request(m_server.url("/fast")), [&](HttpResult r) {
        note(r);
        Http::get(request(m_server.url("/fast")), [&](HttpResult) { order.push_back("chained"); });
    });
    // The frame after the requests: it waits for both and runs them in the order they were
    // made, although the second finished first.
    Http::deliverCompletions();
    EXPECT_EQ(order, (std::vector<std::string>{"slow", "fast"}));
    // A request made by a callback completes a frame later.
    Http::deliverCompletions();
    EXPECT_EQ(order, (std::vector<std::string>{"slow", "fast", "chained"}));

    // A live run never waits: the slow answer arrives a few deliveries later.
    Time::setDeterministic(false);
    order.clear();
    Http::get(request(m_server.url("/slow")), note);
    Http::deliverCompletions();
    EXPECT_TRUE(order.empty());
    deliverUntil([&] { return !order.empty(); });
    EXPECT_EQ(order, std::vector<std::string>{"slow"});
}

// The handshake fails before any HTTP answer, so the error is of the TLS kind and the status stays
// 0.
TEST_F(HttpTest, ASelfSignedHttpsServerIsRefused) {
    TestTlsServer tls;
    ASSERT_TRUE(tls.running()) << "needs the openssl command (scripts/setup installs it)";
    HttpResult result = fetch(request(tls.url("/")));
    EXPECT_EQ(result.error, HttpErrorKind::Tls);
    EXPECT_EQ(result.status, 0);
}

} // namespace
