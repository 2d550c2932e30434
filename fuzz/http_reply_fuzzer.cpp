// Plays the input as the server's side of a connection to the HTTP client and asks two
// requests over it: the first with credentials, following redirects and answering 401 with
// Basic credentials, the second relative to the first, on the same connection when it was
// kept. Checks that a reply accepted with a length brought exactly that many body bytes, and
// that a chunked reply that also named a length ended its connection.
#include <string>

#include "base/exception.h"
#include "base/stream.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/played_transport.h"
#include "http/id_http.h"
#include "http/reply_framing.h"

namespace {

using namespace pelmorix;

// The socket stack lives as long as a component does; one held for the whole run spares each
// input the library's start-up and clean-up.
TIdComponent& StackHolder() {
  static TIdComponent holder(TIdSocketLayer::Process());
  return holder;
}

void CheckAcceptedReply(TIdHTTP& http, TMemoryStream& body) {
  TIdHTTPResponse& response = http.Response();
  const int code = http.ResponseCode();
  const bool redirect = code / 100 == 3 || !response.Location.empty();
  FUZZ_CHECK(code / 100 == 2 || redirect);
  if (code / 100 != 2 || code == 204 || redirect) return;
  const TIdReplyFraming framing = ReplyFraming(response.HeaderLines);
  if (framing.Kind == TIdReplyFraming::kLength && framing.Length >= 1) {
    FUZZ_CHECK(body.Size() == framing.Length);
  }
  // Whatever follows a body framed two ways is not taken for the next reply.
  if (framing.EndsConnection) FUZZ_CHECK(!http.IsConnected());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string played = InputText(data, size);
  TIdSocketLayer& layer = StackHolder().SocketLayer();
  // The transport outlives the client, which shuts it on the way out.
  TPlayedTransport transport(layer, played);
  TIdHTTP http(layer);
  http.SetIOHandler(&transport);
  http.SetReadTimeout(1000);
  http.SetHandleRedirects(true);
  http.SetHTTPOptions(hoInProcessAuth | hoForceEncodeParams);
  for (const char* url :
       {"http://player:secret@127.0.0.1:8431/index.php?action=getpage", "/next"}) {
    TMemoryStream body;
    try {
      http.Get(url, body);
      CheckAcceptedReply(http, body);
    } catch (const Exception&) {
      // a reply refused, cut short or malformed: the client reports it and stays usable
    }
  }
  FUZZ_CHECK(transport.Sent().rfind("GET ", 0) == 0);
  return 0;
}
