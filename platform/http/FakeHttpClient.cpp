/*
 * Plays the transport from a table of scripts keyed by exact address. Begin works out the answer
 * at once, passes it through CheckAnswer and queues it with a countdown; TakeFinished lowers the
 * countdowns and hands over the entries that have run out. Abort removes an entry from the queue,
 * so its answer never reaches Poll.
 */
#include "platform/http/FakeHttpClient.h"

#include <algorithm>

namespace drift::platform {

void FakeHttpClient::Answer(std::string url, HttpResponse response, int frames) {
    Answer(
        std::move(url), [response](const HttpRequest&) { return response; }, frames);
}

// A second script for an address replaces the first, but answers already queued keep the response
// made in Begin.
void FakeHttpClient::Answer(std::string url, Responder respond, int frames) {
    scripts_[std::move(url)] = Script{std::move(respond), std::max(0, frames)};
}

int FakeHttpClient::RequestCount(const std::string& url) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [&](const HttpRequest& r) { return r.url == url; }));
}

void FakeHttpClient::Begin(RequestId id, const HttpRequest& request, const HttpLimits&) {
    requests_.push_back(request);
    HttpResponse response;
    int frames = 0;
    if (auto it = scripts_.find(request.url); it != scripts_.end()) {
        response = it->second.respond(request);
        frames = it->second.frames;
    } else {
        response.error = HttpError::Connect;
        response.message = "connect: no scripted answer for " + request.url;
    }
    if (response.url.empty()) response.url = request.url;
    queued_.push_back({id, frames, CheckAnswer(request, std::move(response))});
}

void FakeHttpClient::Abort(RequestId id) {
    std::erase_if(queued_, [id](const Queued& q) { return q.id == id; });
}

void FakeHttpClient::TakeFinished(std::vector<Finished>& out) {
    for (auto it = queued_.begin(); it != queued_.end();) {
        // With frames at 2, successive calls see 2, 1 and 0: two pass the entry over and the third
        // delivers it.
        if (it->framesLeft-- > 0) {
            ++it;
            continue;
        }
        out.push_back({it->id, std::move(it->response)});
        it = queued_.erase(it);
    }
}

} // namespace drift::platform
