#include "net/NatPmpRouter.h"

#include <natpmp.h>
#include <sys/select.h>

#include <algorithm>
#include <string>

#include "net/LocalNetworks.h"

namespace ostrelvale {

namespace {

using Clock = std::chrono::steady_clock;

// A datagram that is no answer to the question: another version, another kind, a code the
// protocol does not have, or one from another sender.
bool IsNoise(int error) {
    return error == NATPMP_ERR_UNSUPPORTEDVERSION || error == NATPMP_ERR_UNSUPPORTEDOPCODE ||
           error == NATPMP_ERR_UNDEFINEDERROR || error == NATPMP_ERR_WRONGPACKETSOURCE;
}

// A question to the gateway, sent by ask, and its answer: one exchange of libnatpmp's, closed
// when it ends.
class Question {
public:
    Question() : ready_(::initnatpmp(&natpmp_, 0, 0) == 0) {}
    ~Question() {
        if (ready_) ::closenatpmp(&natpmp_);
    }
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

    // The library's result: 0 with the answer, else its error number (NATPMP_TRYAGAIN when
    // nothing came in time).
    template <typename Send>
    int Ask(Send ask, natpmpresp_t& answer) {
        if (!ready_) return NATPMP_ERR_CANNOTGETGATEWAY;
        if (const int sent = ask(&natpmp_); sent < 0) return sent;
        const Clock::time_point deadline = Clock::now() + NatPmpRouter::AnswerTime;
        for (;;) {
            // The library's own time for its next try, cut to what is left of ours.
            timeval wait{};
            ::getnatpmprequesttimeout(&natpmp_, &wait);
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::min(deadline, Clock::now()));
            const auto libraryWait =
                std::chrono::seconds(wait.tv_sec) + std::chrono::microseconds(wait.tv_usec);
            const auto slept = std::max(std::chrono::microseconds(0), std::min(left, libraryWait));
            timeval until{static_cast<time_t>(slept.count() / 1000000),
                          static_cast<suseconds_t>(slept.count() % 1000000)};
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(natpmp_.s, &readable);
            ::select(natpmp_.s + 1, &readable, nullptr, nullptr, &until);
            const int read = ::readnatpmpresponseorretry(&natpmp_, &answer);
            // Noise is no answer: the question stays asked, and the library tries it again.
            if (Clock::now() >= deadline)
                return read == NATPMP_TRYAGAIN || IsNoise(read) ? NATPMP_TRYAGAIN : read;
            if (read != NATPMP_TRYAGAIN && !IsNoise(read)) return read;
        }
    }

private:
    natpmp_t natpmp_{};
    bool ready_;
};

// What the gateway's error means: its own refusal, or no gateway that speaks NAT-PMP.
RouterAnswer Failed(int error) {
    switch (error) {
        case NATPMP_ERR_NOTAUTHORIZED:
            return RouterAnswer::Refused(RouterRefusal::NotAuthorised);
        case NATPMP_ERR_NETWORKFAILURE:
            return RouterAnswer::Refused(RouterRefusal::NoOuterNetwork);
        case NATPMP_ERR_OUTOFRESOURCES:
            return RouterAnswer::Refused(RouterRefusal::NoRoom);
        default:
            return {RouterAnswer::Outcome::NoRouter, {}, 0, {}, {}};
    }
}

}  // namespace

RouterAnswer NatPmpRouter::Open(unsigned short port, std::chrono::seconds lease) {
    using Outcome = RouterAnswer::Outcome;
    natpmpresp_t answer{};
    Question outerAddress;
    if (const int error = outerAddress.Ask(::sendpublicaddressrequest, answer); error < 0)
        return Failed(error);
    const sf::IpAddress outer(ntohl(answer.pnu.publicaddress.addr.s_addr));
    if (outer == sf::IpAddress::Any) return RouterAnswer::Refused(RouterRefusal::NoOuterAddress);
    if (!IsPublicAddress(outer)) return RouterAnswer{Outcome::PrivateOuter, outer, 0, {}, {}};
    Question forwarding;
    const auto asked = [port, lease](natpmp_t* natpmp) {
        return ::sendnewportmappingrequest(natpmp, NATPMP_PROTOCOL_TCP, port, port,
                                           static_cast<std::uint32_t>(lease.count()));
    };
    if (const int error = forwarding.Ask(asked, answer); error < 0) return Failed(error);
    opened_ = port;
    // The gateway may give another outer port, and a shorter lease, than asked for.
    return RouterAnswer{Outcome::Opened,
                        outer,
                        answer.pnu.newportmapping.mappedpublicport,
                        std::chrono::seconds(answer.pnu.newportmapping.lifetime),
                        {}};
}

void NatPmpRouter::Remove() {
    if (opened_ == 0) return;
    // A forwarding asked for no time, to no outer port, is removed.
    const unsigned short port = opened_;
    opened_ = 0;
    natpmpresp_t answer{};
    Question removal;
    removal.Ask(
        [port](natpmp_t* natpmp) {
            return ::sendnewportmappingrequest(natpmp, NATPMP_PROTOCOL_TCP, port, 0, 0);
        },
        answer);
}

}  // namespace ostrelvale
