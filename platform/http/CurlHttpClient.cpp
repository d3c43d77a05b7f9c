/*
 * Runs HTTP requests on one worker thread with libcurl's multi interface. Begin and Abort queue
 * work under a mutex and wake the worker; Run takes the queues, makes a Transfer for each request,
 * drives them all together and passes completed ones to OnDone. That either follows a redirect
 * through BeginHop or ends in Finish, which puts the answer where TakeFinished collects it. The
 * state both sides use lives in Shared, while the transfers themselves are touched by the worker
 * alone, without the lock.
 */
#include "platform/http/CurlHttpClient.h"

#include "engine/core/Log.h"
#include "platform/http/UrlPolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace drift::platform {
namespace {

using Clock = std::chrono::steady_clock;

// curl_global_init has to come before other libcurl use, and runs once however many clients are
// made.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// One request, across its redirect hops. Lives on the worker thread only.
struct Transfer {
    IHttpClient::RequestId id = 0;
    HttpRequest request;
    HttpLimits limits;
    // Counted from the call of Begin and shared by all hops, so queueing and redirects use up the
    // same allowance.
    Clock::time_point deadline;
    std::string url; // of the current hop
    int redirects = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpResponse response;
    bool typeChecked = false;
    bool tooLarge = false;
    bool wrongContent = false;
    // libcurl writes here through a raw pointer, and its callbacks get the Transfer's address too,
    // so a Transfer must not move; the map holds it by unique_ptr.
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() { Release(); }
    void Release() {
        // The handle goes first because it still refers to the header list. The nulls below let
        // BeginHop release and reuse the Transfer and the destructor release it again.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
        easy = nullptr;
        headerList = nullptr;
    }
};

// libcurl calls this once per header line, which is not null-terminated and still has its line
// ending. "Content-Type: text/html" is stored as name "content-type" and value "text/html"; a line
// without a colon, such as the blank one that ends the headers, is skipped. Returning less than
// the full size would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new response begins (an interim 100 Continue came first): its headers replace any.
        t->response.headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        std::string name(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        t->response.headers.push_back({std::move(name), std::string(value)});
    }
    return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Checked once, at the first piece of body, when the headers are in. Statuses outside 2xx
    // pass, so an error page of another type does not become WrongContent here. An answer without
    // a body never gets this far.
    if (!t->typeChecked && !t->request.expectType.empty()) {
        t->typeChecked = true;
        long status = 0;
        char* type = nullptr;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type);
        if (status >= 200 && status < 300 &&
            !MediaTypeMatches(t->request.expectType, type ? type : "")) {
            t->wrongContent = true;
            return 0;
        }
    }
    // Tested before appending, so the body never grows past the limit: with maxBytes 1000 and 900
    // stored, 100 more fit but 101 end the transfer. Returning 0 makes libcurl stop with
    // CURLE_WRITE_ERROR, and the flag tells ErrorOf why.
    if (t->response.body.size() + n > t->request.maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->response.body.append(data, n);
    return n;
}

HttpError ErrorOf(CURLcode rc, const Transfer& t) {
    switch (rc) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_WRITE_ERROR:
        if (t.tooLarge) return HttpError::TooLarge;
        if (t.wrongContent) return HttpError::WrongContent;
        return HttpError::Network;
    case CURLE_FILESIZE_EXCEEDED:
        return HttpError::TooLarge;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    case CURLE_PARTIAL_FILE:
        return HttpError::Truncated;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpError::Refused;
    case CURLE_URL_MALFORMAT:
        return HttpError::InvalidRequest;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpError::Connect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
        return HttpError::Tls;
    default:
        return HttpError::Network;
    }
}

std::string MessageOf(HttpError error, CURLcode rc, const Transfer& t) {
    std::string where = UrlForLog(t.url);
    switch (error) {
    case HttpError::TooLarge:
        return fmt::format("body larger than {} bytes from {}", t.request.maxBytes, where);
    case HttpError::WrongContent: {
        // Needs t.response still in place, so OnDone calls this before moving the response out.
        // OnHeader has lower-cased the name.
        const std::string* type = t.response.Header("content-type");
        return fmt::format("expected {} from {}, got \"{}\"", t.request.expectType, where,
                           type ? *type : "");
    }
    default: {
        std::string_view text = t.errorText[0] ? t.errorText : curl_easy_strerror(rc);
        return fmt::format("{}: {} ({})", ToString(error), text, where);
    }
    }
}

} // namespace

struct CurlHttpClient::Shared {
    CurlHttpOptions options;
    std::mutex mutex;
    std::condition_variable exitedChanged;
    // Guarded by mutex.
    struct Start {
        RequestId id;
        HttpRequest request;
        HttpLimits limits;
        Clock::time_point begun;
    };
    std::vector<Start> starts;
    std::vector<RequestId> aborts;
    std::vector<Finished> finished;
    bool stop = false;
    bool exited = false;
    // Created before the worker starts; cleaned up by the worker after it has seen `stop`, so
    // a wake-up sent under the lock before `stop` always finds it alive.
    CURLM* multi = nullptr;

    // Worker thread only.
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;

    void Run();
    void BeginHop(Transfer& t);
    void OnDone(Transfer& t, CURLcode rc);
    void Finish(Transfer& t, HttpResponse response);
    void Fail(Transfer& t, HttpError error, std::string message);
};

CurlHttpClient::CurlHttpClient(CurlHttpOptions options) : shared_(std::make_shared<Shared>()) {
    InitCurlOnce();
    // Has to read options before the next line moves from it.
    SetLimits(options.limits);
    shared_->options = std::move(options);
    shared_->multi = curl_multi_init();
    // libcurl takes 0 as no limit, so the count is raised to at least 1. Without a multi handle
    // the worker leaves at once and Begin answers requests itself.
    if (shared_->multi)
        curl_multi_setopt(shared_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS,
                          static_cast<long>(std::max(1, shared_->options.maxConnections)));
    // The worker holds its own share so that one left running past Shutdown stays valid.
    worker_ = std::thread([shared = shared_] { shared->Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    Shutdown();
}

void CurlHttpClient::Begin(RequestId id, const HttpRequest& request, const HttpLimits& limits) {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->multi) {
        HttpResponse r;
        r.error = HttpError::Network;
        r.message = "network: libcurl could not start its worker";
        r.url = request.url;
        shared_->finished.push_back({id, std::move(r)});
        return;
    }
    shared_->starts.push_back({id, request, limits, Clock::now()});
    if (!shared_->stop) curl_multi_wakeup(shared_->multi);
}

void CurlHttpClient::Abort(RequestId id) {
    std::lock_guard lock(shared_->mutex);
    shared_->aborts.push_back(id);
    if (!shared_->stop && shared_->multi) curl_multi_wakeup(shared_->multi);
}

void CurlHttpClient::TakeFinished(std::vector<Finished>& out) {
    std::lock_guard lock(shared_->mutex);
    for (auto& f : shared_->finished)
        out.push_back(std::move(f));
    shared_->finished.clear();
}

void CurlHttpClient::Stop() {
    std::unique_lock lock(shared_->mutex);
    // The flag and the wake-up share one hold of the lock, so the worker cannot free multi between
    // them. The wait lets go of the lock, which the worker needs to set exited.
    shared_->stop = true;
    if (shared_->multi) curl_multi_wakeup(shared_->multi);
    bool exited = shared_->exitedChanged.wait_for(lock, shared_->options.shutdownWait,
                                                  [this] { return shared_->exited; });
    lock.unlock();
    if (!worker_.joinable()) return;
    if (exited) {
        worker_.join();
    } else {
        Log::Warn("HTTP worker still busy {} ms after shutdown; left to finish alone",
                  shared_->options.shutdownWait.count());
        worker_.detach();
    }
}

void CurlHttpClient::Shared::Run() {
    std::vector<Start> newStarts;
    std::vector<RequestId> newAborts;
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (stop || !multi) break;
            // The local lists are empty here, so the swap takes the queued work and leaves empty
            // queues, and libcurl then runs without the lock held.
            std::swap(newStarts, starts);
            std::swap(newAborts, aborts);
        }
        for (auto& s : newStarts) {
            auto t = std::make_unique<Transfer>();
            t->id = s.id;
            t->request = std::move(s.request);
            t->limits = s.limits;
            t->deadline = s.begun + t->request.totalTimeout;
            t->url = t->request.url;
            Transfer& ref = *t;
            transfers[s.id] = std::move(t);
            BeginHop(ref);
        }
        newStarts.clear();
        // Starts come first so that a request begun and aborted within one round is already in the
        // map. An id with no transfer, such as one that has finished, is skipped. An aborted
        // transfer puts nothing in finished.
        for (RequestId id : newAborts) {
            auto it = transfers.find(id);
            if (it == transfers.end()) continue;
            // libcurl wants a handle out of the multi before it is cleaned up, which erasing the
            // Transfer does.
            curl_multi_remove_handle(multi, it->second->easy);
            transfers.erase(it);
        }
        newAborts.clear();

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // Copied now, since removing the handle in OnDone invalidates msg.
            CURLcode rc = msg->data.result;
            if (t) OnDone(*t, rc);
        }
        // Sleeps until a socket is ready, a wake-up comes or a second passes. A wake-up sent
        // before this call still counts, so work queued since the swap is not left waiting.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }

    for (auto& [id, t] : transfers)
        if (t->easy) curl_multi_remove_handle(multi, t->easy);
    transfers.clear();
    std::lock_guard lock(mutex);
    // Under the lock, because the other threads test and wake multi under it; from here on they
    // find it null.
    if (multi) curl_multi_cleanup(multi);
    multi = nullptr;
    exited = true;
    exitedChanged.notify_all();
}

// Sets up and starts the transfer of t.url, or finishes t (which is then gone) when it cannot.
void CurlHttpClient::Shared::BeginHop(Transfer& t) {
    // Cut to whole milliseconds: 0.4 ms left becomes 0 and counts as timed out, which also keeps
    // 0, libcurl's value for no limit, out of CURLOPT_TIMEOUT_MS. If ten seconds were allowed and
    // the first hop took four, the next gets six.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - Clock::now());
    if (left.count() <= 0) {
        Fail(t, HttpError::Timeout,
             fmt::format("timeout: no answer within {} ms ({})", t.request.totalTimeout.count(),
                         UrlForLog(t.url)));
        return;
    }
    t.Release();
    t.response = HttpResponse{};
    t.typeChecked = t.tooLarge = t.wrongContent = false;
    t.errorText[0] = 0;
    t.easy = curl_easy_init();
    if (!t.easy) {
        Fail(t, HttpError::Network, "network: libcurl could not make a transfer");
        return;
    }
    CURL* e = t.easy;
    auto parts = ParseUrl(t.url);
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects come back to OnDone instead, so that each target passes CheckRedirect before it is
    // contacted.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, options.caFile.c_str());
    // Loopback never goes through a proxy the environment may name.
    if (parts && parts->loopback) curl_easy_setopt(e, CURLOPT_NOPROXY, "*");
    // 0 would mean libcurl's own default of minutes, so a limit is at least a millisecond.
    auto connect = std::max(std::chrono::milliseconds(1), std::min(left, t.limits.connectTimeout));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    // Stops an answer whose announced length is too big; OnBody counts what arrives when no length
    // is announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.request.maxBytes));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str());
    for (const auto& h : t.request.headers)
        t.headerList = curl_slist_append(t.headerList, (h.name + ": " + h.value).c_str());
    if (t.request.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // libcurl does not copy the body, which therefore has to stay unchanged in t.request until
        // the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.request.body.size()));
        if (!t.request.contentType.empty())
            t.headerList =
                curl_slist_append(t.headerList, ("Content-Type: " + t.request.contentType).c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
    if (curl_multi_add_handle(multi, e) != CURLM_OK)
        Fail(t, HttpError::Network, "network: libcurl could not start the transfer");
}

void CurlHttpClient::Shared::OnDone(Transfer& t, CURLcode rc) {
    curl_multi_remove_handle(multi, t.easy);
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    char* next = nullptr;
    // Only GET is redirected; a POST answered with a redirect status goes on to CheckAnswer as it
    // is.
    if (rc == CURLE_OK && t.request.method == "GET" && IsRedirect(status))
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next);
    if (next) {
        // Copied because the string belongs to the handle, which BeginHop releases.
        std::string to = next;
        // With a limit of 3, the third redirect is followed (2 so far) and the fourth fails; a
        // limit of 0 refuses the first.
        if (t.redirects >= t.limits.maxRedirects) {
            Fail(t, HttpError::Redirect,
                 fmt::format("redirect: more than {} redirects from {}", t.limits.maxRedirects,
                             UrlForLog(t.request.url)));
            return;
        }
        if (UrlVerdict v = CheckRedirect(t.url, to); !v) {
            Fail(t, v.error, std::move(v.message));
            return;
        }
        ++t.redirects;
        t.url = std::move(to);
        BeginHop(t);
        return;
    }

    HttpError error = ErrorOf(rc, t);
    std::string message = error == HttpError::None ? "" : MessageOf(error, rc, t);
    HttpResponse r = std::move(t.response);
    r.url = t.url;
    r.status = static_cast<int>(status);
    // A failed answer keeps its status and headers but never a partial body.
    if (error != HttpError::None) {
        r.error = error;
        r.message = std::move(message);
        r.body.clear();
    }
    Finish(t, CheckAnswer(t.request, std::move(r)));
}

// The answer carries the URL of the hop that failed, but no status or headers from it.
void CurlHttpClient::Shared::Fail(Transfer& t, HttpError error, std::string message) {
    HttpResponse r;
    r.error = error;
    r.message = std::move(message);
    r.url = t.url;
    Finish(t, std::move(r));
}

// Hands the answer to the main thread and forgets the transfer.
void CurlHttpClient::Shared::Finish(Transfer& t, HttpResponse response) {
    // Copied because the erase below destroys t; callers must return without touching it again.
    RequestId id = t.id;
    {
        std::lock_guard lock(mutex);
        finished.push_back({id, std::move(response)});
    }
    transfers.erase(id);
}

} // namespace drift::platform
