// A session manager of the X session management protocol, for the
// screen-reader run of the session's end (sessionend.py): it listens and
// tells its address ("address ..."), registers the clients that connect,
// and reads one command a line on its standard input:
//
//   end        asks each client to save itself for a shutdown, interaction
//              allowed, as a desktop's log-out does
//   cancelled  tells each client that the shutdown was cancelled
//
// What the clients do it tells a line each on its standard output:
// "registered", "interaction asked", "interaction done, cancel" or
// "interaction done, go on", "saved, success" or "saved, failure", "closed".
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<SmsConn> clients;

void tell(const char *what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

Status registerClient(SmsConn conn, SmPointer, char *previous)
{
    char *id = previous ? previous : SmsGenerateClientID(conn);
    const Status status = SmsRegisterClientReply(conn, id);
    clients.push_back(conn);
    tell("registered");
    return status;
}

void interactRequest(SmsConn conn, SmPointer, int)
{
    tell("interaction asked");
    SmsInteract(conn);
}

void interactDone(SmsConn, SmPointer, Bool cancel)
{
    tell(cancel ? "interaction done, cancel" : "interaction done, go on");
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void phase2Request(SmsConn, SmPointer) {}

void saveYourselfDone(SmsConn, SmPointer, Bool success)
{
    tell(success ? "saved, success" : "saved, failure");
}

void closeConnection(SmsConn conn, SmPointer, int count, char **reasons)
{
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(conn);
    SmsCleanUp(conn);
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    for (auto it = clients.begin(); it != clients.end(); ++it)
        if (*it == conn) {
            clients.erase(it);
            break;
        }
    tell("closed");
}

void setProperties(SmsConn, SmPointer, int count, SmProp **props)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn conn, SmPointer)
{
    SmsReturnProperties(conn, 0, nullptr);
}

Status newClient(SmsConn, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = phase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
        | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
        | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
        | SmsGetPropertiesProcMask;
    return 1;
}

// The clients run as the same user on the same machine: no cookie.
Bool anyHost(char *)
{
    return True;
}

} // namespace

int main()
{
    // A client that goes away ends its connection, not this program.
    IceSetIOErrorHandler([](IceConn) {});
    char error[256] = {};
    if (!SmsInitialize("oxbeam-test", "1", newClient, nullptr, anyHost, sizeof error, error)) {
        std::fprintf(stderr, "no session manager: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj *listening = nullptr;
    if (!IceListenForConnections(&count, &listening, sizeof error, error)) {
        std::fprintf(stderr, "nowhere to listen: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listening[i], anyHost);
    char *address = IceComposeNetworkIdList(count, listening);
    std::printf("address %s\n", address);
    std::fflush(stdout);
    std::free(address);

    std::vector<IceConn> connections;
    std::string line;
    for (;;) {
        std::vector<pollfd> fds;
        fds.push_back({STDIN_FILENO, POLLIN, 0});
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listening[i]), POLLIN, 0});
        for (IceConn c : connections)
            fds.push_back({IceConnectionNumber(c), POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0)
            return 1;
        if (fds[0].revents) {
            char buffer[256];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, size_t(n));
            for (size_t at; (at = line.find('\n')) != std::string::npos; line.erase(0, at + 1)) {
                if (line.compare(0, at, "end") == 0) {
                    for (SmsConn c : clients)
                        SmsSaveYourself(c, SmSaveBoth, True, SmInteractStyleAny, False);
                    tell("asked");
                } else if (line.compare(0, at, "cancelled") == 0) {
                    for (SmsConn c : clients)
                        SmsShutdownCancelled(c);
                }
            }
        }
        for (int i = 0; i < count; ++i) {
            if (!fds[size_t(1 + i)].revents)
                continue;
            IceAcceptStatus status;
            if (IceConn c = IceAcceptConnection(listening[i], &status))
                connections.push_back(c);
        }
        std::vector<IceConn> kept;
        for (size_t i = 0; i < connections.size(); ++i) {
            IceConn c = connections[i];
            const pollfd &p = fds[size_t(1 + count) + i];
            if (p.revents) {
                const IceProcessMessagesStatus status = IceProcessMessages(c, nullptr, nullptr);
                if (status == IceProcessMessagesIOError) {
                    IceSetShutdownNegotiation(c, False);
                    IceCloseConnection(c);
                }
                // Closed: closeConnection has let it go.
                if (status != IceProcessMessagesSuccess)
                    continue;
            }
            if (IceConnectionStatus(c) == IceConnectRejected)
                continue;
            kept.push_back(c);
        }
        connections = kept;
    }
    return 0;
}
