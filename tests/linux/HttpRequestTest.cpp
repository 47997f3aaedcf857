#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <thread>

#include "linux/HttpFixture.hpp"

namespace orlan::linuxphone::test {
namespace {

/// What the server gets of `request`, with its own address taken out.
std::string sentBytes(HttpRequest request) {
  std::string seen;
  LoopbackServer server([&](Peer& peer) {
    seen = peer.readRequest();
    peer.write(plainReply(200, ""));
  });
  request.url = server.url(request.url);
  EXPECT_EQ(summary(exchange(request)), request.method == "HEAD" ? "200 without a body" : "200: ");
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  if (const auto at = seen.find(host); at != std::string::npos) seen.erase(at, host.size());
  return seen;
}

TEST(HttpRequests, GoOutByteForByteWithNothingAdded) {
  using namespace std::string_literals;
  const std::string large(2'000'000, 'x');
  const struct {
    const char* name;
    HttpRequest request;
    std::string expected;
  } rows[] = {
      {"bare", {"GET", "/p?q=1&r", {}, {}}, "GET /p?q=1&r HTTP/1.1\r\n\r\n"},
      {"headers in order, doubled, empty, blank",
       {"GET",
        "/",
        {{"B", "2"}, {"a", "1"}, {"B", "3"}, {"Empty", ""}, {"Blank", " \t"}, {"Colon", ":;"}},
        {}},
       "GET / HTTP/1.1\r\nB: 2\r\na: 1\r\nB: 3\r\nEmpty:\r\nBlank:\r\nColon: :;\r\n\r\n"},
      {"beyond ASCII",
       {"GET", "/", {{"N", "gr\xc3\xbc\xc3\x9f"}}, {}},
       "GET / HTTP/1.1\r\nN: gr\xc3\xbc\xc3\x9f\r\n\r\n"},
      {"body",
       {"POST", "/", {{"Content-Type", "a/b"}}, "x\0y\r\n"s},
       "POST / HTTP/1.1\r\nContent-Type: a/b\r\nContent-Length: 5\r\n\r\nx\0y\r\n"s},
      {"body without a type", {"POST", "/", {}, "x"}, "POST / HTTP/1.1\r\nContent-Length: 1\r\n\r\nx"},
      {"empty body", {"POST", "/", {}, ""}, "POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n"},
      {"no body", {"POST", "/", {}, {}}, "POST / HTTP/1.1\r\nContent-Length: 0\r\n\r\n"},
      {"a wrong length",
       {"PUT", "/", {{"content-length", "99"}}, "x"},
       "PUT / HTTP/1.1\r\nContent-Length: 1\r\n\r\nx"},
      {"large body", {"POST", "/", {}, large}, "POST / HTTP/1.1\r\nContent-Length: 2000000\r\n\r\n" + large},
      {"other methods", {"DELETE", "/", {}, {}}, "DELETE / HTTP/1.1\r\n\r\n"},
      {"head", {"HEAD", "/", {}, {}}, "HEAD / HTTP/1.1\r\n\r\n"},
      {"dots in the path", {"GET", "/a/../b/./c", {}, {}}, "GET /a/../b/./c HTTP/1.1\r\n\r\n"},
      {"fragment", {"GET", "/a#b", {}, {}}, "GET /a HTTP/1.1\r\n\r\n"},
  };
  for (const auto& row : rows) EXPECT_EQ(sentBytes(row.request), row.expected) << row.name;
}

TEST(HttpRequests, PlainHttpStaysOnThisMachine) {
  phone::PhoneObserver nobody;
  const CurlHttpClient client(nobody);
  const struct {
    const char* url;
    bool accepted;
  } rows[] = {
      {"https://example.com/", true},
      {"HTTPS://example.com", true},
      {"http://127.0.0.1/", true},
      {"http://127.1.2.3:81/", true},
      {"http://localhost:8080/a", true},
      {"HTTP://LOCALHOST/", true},
      {"http://[::1]:8080/", true},
      {"http://example.com/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://localhost.example.com/", false},
      {"http://example.com:80#@127.0.0.1/", false},
      {"http://example.com\\@127.0.0.1/", false},
      {"http://127.0.0.1@example.com/", false},
      {"http://[::ffff:8.8.8.8]/", false},
      {"http://2130706433/", false},
      {"http://0/", false},
      {"https:///path", false},
      {"https://exa mple.com/", false},
      {"https://example.com/\r\nX: y", false},
      {"https://example.com:99999/", false},
      {"https://example.com:x/", false},
      {"file:///etc/passwd", false},
      {"ftp://127.0.0.1/", false},
      {"127.0.0.1/", false},
  };
  for (const auto& row : rows) EXPECT_EQ(client.isUrl(row.url), row.accepted) << row.url;
}

TEST(HttpRequests, TheEnvironmentsProxyDoesNotSeeTheLoopback) {
  LoopbackServer proxy([](Peer& peer) { peer.write(plainReply(200, "proxy")); });
  LoopbackServer server([](Peer& peer) {
    peer.readRequest();
    peer.write(plainReply(200, "server"));
  });
  ::setenv("http_proxy", proxy.url().c_str(), 1);
  const auto result = exchange(get(server.url()));
  ::unsetenv("http_proxy");
  EXPECT_EQ(summary(result), "200: server");
  EXPECT_EQ(proxy.connections(), 0);
}

/// Answers every request of a connection with its path.
void answerEach(Peer& peer) {
  for (std::string request = peer.readRequest(); !request.empty(); request = peer.readRequest()) {
    const auto path = request.substr(4, request.find(' ', 4) - 4);
    if (!peer.write(plainReply(200, path))) return;
  }
}

TEST(HttpConnections, AreKeptAndShared) {
  LoopbackServer server(answerEach);
  phone::PhoneObserver nobody;
  CurlHttpClient client(nobody);
  for (const char* path : {"/1", "/2", "/3"}) {
    Outcome outcome;
    const auto handle = client.send(get(server.url(path)), outcome.done());
    EXPECT_EQ(summary(outcome.wait()), std::string("200: ") + path);
  }
  EXPECT_EQ(server.connections(), 1);

  std::deque<Outcome> outcomes(100);
  std::vector<Subscription> handles;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    handles.push_back(client.send(get(server.url("/" + std::to_string(i))), outcomes[i].done()));
  }
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    EXPECT_EQ(summary(outcomes[i].wait()), "200: /" + std::to_string(i));
  }
  EXPECT_LE(server.connections(), 6);
}

TEST(HttpConnections, OneThatWasClosedMeanwhileIsReplaced) {
  std::atomic<bool> closed = false;
  LoopbackServer server([&](Peer& peer) {
    peer.readRequest();
    peer.write(plainReply(200, "x"));
    peer.close();
    closed = true;
    peer.waitForHangUp();
  });
  phone::PhoneObserver nobody;
  CurlHttpClient client(nobody);
  for (int i = 0; i < 3; ++i) {
    Outcome outcome;
    const auto handle = client.send(get(server.url()), outcome.done());
    EXPECT_EQ(summary(outcome.wait()), "200: x");
    while (!closed.exchange(false)) std::this_thread::yield();
  }
}

TEST(HttpConnections, ARequestThatMayHaveArrivedIsNotSentAgain) {
  std::atomic<int> requests = 0;
  LoopbackServer server([&](Peer& peer) {
    if (!peer.readRequest().empty()) ++requests;
    peer.write(plainReply(200, "x"));
    if (!peer.readRequest().empty()) ++requests;  // and no answer
  });
  phone::PhoneObserver nobody;
  CurlHttpClient client(nobody);
  for (const char* expected : {"200: x", "error -1"}) {
    Outcome outcome;
    HttpRequest request = get(server.url());
    request.method = "POST";
    request.body = "counted";
    const auto handle = client.send(request, outcome.done());
    EXPECT_EQ(summary(outcome.wait()), expected);
  }
  EXPECT_EQ(requests, 2);
}

}  // namespace
}  // namespace orlan::linuxphone::test
