#include "store/PostgresServer.h"
#include "store/StoreError.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <chrono>
#include <libpq-fe.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

namespace {

using Clock = std::chrono::steady_clock;

// A value as libpq reads it in a "key=value" list.
QString quoted(QString value) {
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

PGconn* handleOf(const QSqlDatabase& db) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

bool isSocketPath(const QString& host) {
    return host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@'));
}

// The scheme of a URI in lower case: libpq knows only "postgresql://" and "postgres://".
QString withLowerCaseScheme(const QString& uri) {
    const qsizetype colon = uri.indexOf(QLatin1String("://"));
    return colon < 0 ? uri : uri.left(colon).toLower() + uri.mid(colon);
}

// The addresses a host name stands for, as numeric texts.
QStringList addressesOf(const QString& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    QStringList addresses;
    if (::getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[NI_MAXHOST];
        if (::getnameinfo(entry->ai_addr, entry->ai_addrlen, text, sizeof text, nullptr, 0,
                          NI_NUMERICHOST) == 0 &&
            !addresses.contains(QString::fromLatin1(text)))
            addresses << QString::fromLatin1(text);
    }
    ::freeaddrinfo(found);
    return addresses;
}

// What a server answered a connection with: its SQLSTATE (as libpq writes it in its verbose
// form, "SEVERITY:  CODE: text") and its words; both empty when no server answered.
struct ServerAnswer {
    QString code;
    QString message;
};

ServerAnswer answerIn(const QString& message) {
    static const QRegularExpression verbose(QStringLiteral(R"(:  ([0-9A-Z]{5}): ([^\n]*))"));
    ServerAnswer answer;
    QRegularExpressionMatchIterator matches = verbose.globalMatch(message);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        answer.code = match.captured(1);
        answer.message = match.captured(2).trimmed();
    }
    return answer;
}

// One endpoint tried with libpq alone, waiting at most until the deadline. Empty when it
// connected; otherwise why not.
struct Attempt {
    bool connected = false;
    ServerAnswer answer; // what the server said, when it said anything
    QString failure;     // libpq's account of the failure
};

Attempt tryEndpoint(const QString& options, const QString& user, const QString& password,
                    Clock::time_point deadline) {
    QString conninfo = options;
    if (!user.isEmpty())
        conninfo += QStringLiteral(" user=") + quoted(user);
    if (!password.isEmpty())
        conninfo += QStringLiteral(" password=") + quoted(password);
    Attempt attempt;
    PGconn* connection = PQconnectStart(conninfo.toUtf8().constData());
    if (!connection) {
        attempt.failure = QStringLiteral("out of memory");
        return attempt;
    }
    // The server's refusal then carries its code, which tells a wrong password apart from
    // everything else whatever language the server speaks.
    PQsetErrorVerbosity(connection, PQERRORS_VERBOSE);
    PostgresPollingStatusType status =
        PQstatus(connection) == CONNECTION_BAD ? PGRES_POLLING_FAILED : PGRES_POLLING_WRITING;
    while (status != PGRES_POLLING_OK && status != PGRES_POLLING_FAILED) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd socket{PQsocket(connection),
                      static_cast<short>(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (::poll(&socket, 1, static_cast<int>(std::min<qint64>(left, 1000))) == 0)
            continue;
        status = PQconnectPoll(connection);
    }
    attempt.connected = status == PGRES_POLLING_OK;
    if (!attempt.connected) {
        const QString message = QString::fromUtf8(PQerrorMessage(connection));
        attempt.answer = answerIn(message);
        attempt.failure = status == PGRES_POLLING_FAILED ? PostgresServer::cleanMessage(message)
                                                         : QStringLiteral("timeout expired");
    }
    PQfinish(connection);
    return attempt;
}

void applySessionSettings(QSqlDatabase& db, int lockTimeoutMs) {
    // The server's warnings (its goodbye when it shuts down) are no concern of the user's
    // terminal; what matters comes as an error of a statement.
    if (PGconn* connection = handleOf(db))
        PQsetNoticeProcessor(
            connection, [](void*, const char*) {}, nullptr);
    const QString setup[] = {
        QStringLiteral("SET client_min_messages TO warning"),
        QStringLiteral("SET lock_timeout TO %1").arg(lockTimeoutMs),
    };
    for (const QString& statement : setup) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            const StoreError error = StoreError::fromEngine(query.lastError());
            query.finish();
            db.close();
            throw error;
        }
    }
}

} // namespace

bool PostgresServer::isUri(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

PostgresServer::ServerAddress PostgresServer::ServerAddress::parse(const QString& uri, UriUse use) {
    char* parseError = nullptr;
    PQconninfoOption* const options =
        PQconninfoParse(withLowerCaseScheme(uri).toUtf8().constData(), &parseError);
    if (!options) {
        const QString message =
            parseError ? cleanMessage(QString::fromUtf8(parseError)) : QString();
        PQfreemem(parseError);
        throw StoreError(StoreError::Kind::BadUri, printable(uri), message);
    }
    ServerAddress address;
    address.use_ = use;
    std::optional<StoreError> refusal;
    // A password is refused before anything else is said of the URI.
    for (const PQconninfoOption* option = options; option->keyword && !refusal; ++option)
        if (option->val && (qstrcmp(option->keyword, "password") == 0 ||
                            qstrcmp(option->keyword, "sslpassword") == 0))
            refusal = StoreError(StoreError::Kind::PasswordInUri);
    for (const PQconninfoOption* option = options; option->keyword && !refusal; ++option) {
        if (!option->val)
            continue;
        const QString key = QString::fromUtf8(option->keyword);
        const QString value = QString::fromUtf8(option->val);
        if (key == QLatin1String("hostaddr") || key == QLatin1String("service"))
            refusal = StoreError(StoreError::Kind::ForbiddenUriParameter, key);
        else if (key == QLatin1String("user") && use == UriUse::Program)
            refusal = StoreError(StoreError::Kind::UserInUri, value);
        // The driver reads ";" as a separator of its own.
        else if (value.contains(QLatin1Char(';')))
            refusal = StoreError(StoreError::Kind::SemicolonInUri, key);
        else if (key == QLatin1String("host"))
            address.hosts_ = value.split(QLatin1Char(','));
        else if (key == QLatin1String("port"))
            address.ports_ = value.split(QLatin1Char(','));
        else if (key == QLatin1String("dbname"))
            address.database_ = value;
        else
            address.parameters_.emplace_back(key, value);
    }
    PQconninfoFree(options);
    if (refusal)
        throw *refusal;
    if (address.database_.isEmpty())
        throw StoreError(StoreError::Kind::BadUri, printable(uri));
    if (address.hosts_.isEmpty())
        address.hosts_ << QString();
    return address;
}

bool PostgresServer::ServerAddress::usesNetwork() const {
    return std::any_of(hosts_.begin(), hosts_.end(),
                       [](const QString& host) { return !isSocketPath(host); });
}

QString PostgresServer::ServerAddress::printable(const QString& uri) {
    // "scheme://user:password@host" loses ":password"; a password parameter loses its value.
    static const QRegularExpression inAuthority(
        QStringLiteral(R"(^([a-zA-Z]+://[^:/@?]*):[^@/?]*@)"));
    static const QRegularExpression inQuery(QStringLiteral(R"(([?&](?:ssl)?password=)[^&]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString shown = uri;
    shown.replace(inAuthority, QStringLiteral("\\1@"));
    shown.replace(inQuery, QStringLiteral("\\1***"));
    return shown;
}

std::vector<PostgresServer::ServerAddress::Endpoint>
PostgresServer::ServerAddress::endpoints(bool resolveHosts) const {
    std::vector<Endpoint> places;
    for (qsizetype i = 0; i < hosts_.size(); ++i) {
        const QString& host = hosts_[i];
        // One port serves every host; otherwise each host has its own.
        const QString port = ports_.isEmpty()     ? QString()
                             : ports_.size() == 1 ? ports_.front()
                             : i < ports_.size()  ? ports_[i]
                                                  : QString();
        if (isSocketPath(host) || !resolveHosts) {
            places.push_back({host, QString(), port});
            continue;
        }
        for (const QString& address : addressesOf(host))
            places.push_back({host, address, port});
    }
    if (places.empty())
        throw StoreError(StoreError::Kind::Unreachable, hosts_.join(QLatin1Char(',')),
                         QStringLiteral("could not translate host name \"%1\" to address")
                             .arg(hosts_.join(QLatin1Char(','))));
    return places;
}

QString PostgresServer::ServerAddress::connectOptions(const Endpoint& endpoint,
                                                      int timeoutSeconds) const {
    QStringList pairs;
    bool hasUserTimeout = false;
    bool hasSslMode = false;
    int timeout = std::max(timeoutSeconds, kShortestAddressTimeoutSeconds);
    for (const auto& [key, value] : parameters_) {
        if (key == QLatin1String("connect_timeout")) {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            // 0 would wait for ever; more than the deadline would not be waited for anyway.
            if (ok && seconds > 0)
                timeout = std::max(std::min(timeout, seconds), kShortestAddressTimeoutSeconds);
            continue;
        }
        hasUserTimeout = hasUserTimeout || key == QLatin1String("tcp_user_timeout");
        hasSslMode = hasSslMode || key == QLatin1String("sslmode");
        pairs << key + QLatin1Char('=') + quoted(value);
    }
    pairs << QStringLiteral("dbname=") + quoted(database_);
    if (!endpoint.host.isEmpty())
        pairs << QStringLiteral("host=") + quoted(endpoint.host);
    if (!endpoint.address.isEmpty())
        pairs << QStringLiteral("hostaddr=") + quoted(endpoint.address);
    if (!endpoint.port.isEmpty())
        pairs << QStringLiteral("port=") + quoted(endpoint.port);
    // Over a network the server must prove who it is, and the password never goes out in a
    // form a server could reuse: a fake server asking for it in clear text gets nothing. A URI
    // that names sslmode is taken at its word.
    if (!isSocketPath(endpoint.host) && !hasSslMode)
        pairs << QStringLiteral("sslmode='verify-full'")
              << QStringLiteral("channel_binding='require'");
    pairs << QStringLiteral("connect_timeout='%1'").arg(timeout);
    // A network gone quiet ends a statement after this long instead of the system's
    // quarter of an hour.
    if (!hasUserTimeout)
        pairs << QStringLiteral("tcp_user_timeout='%1'").arg(kConnectTimeoutSeconds * 1000);
    pairs << QStringLiteral("fallback_application_name='qxreminder'");
    return pairs.join(QLatin1Char(' '));
}

QString PostgresServer::cleanMessage(const QString& message) {
    static const QRegularExpression code(QStringLiteral(R"(^\([0-9A-Z]{5}\)$)"));
    static const QRegularExpression severity(QStringLiteral(R"(\b(ERROR|FATAL|PANIC):\s+)"));
    static const QRegularExpression verboseCode(QStringLiteral(R"(^[0-9A-Z]{5}: )"));
    constexpr qsizetype kLongest = 400;
    QStringList kept;
    for (QString line : message.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // The statement's echo and the mark under it follow; the message is said.
        if (line.startsWith(QLatin1String("LINE ")))
            break;
        if (line.isEmpty() || code.match(line).hasMatch() ||
            line.startsWith(QLatin1String("LOCATION:")))
            continue;
        line.remove(severity);
        line.remove(verboseCode);
        kept << line;
    }
    QString clean = kept.join(QLatin1Char('\n'));
    // A server could say anything at any length; a box shows a few lines.
    if (clean.size() > kLongest)
        clean = clean.left(kLongest) + QStringLiteral("…");
    return clean;
}

void PostgresServer::openWithin(QSqlDatabase& db, const ServerAddress& address, bool resolveHosts,
                                int deadlineMs, int lockTimeoutMs) {
    if (!db.isValid())
        throw StoreError(StoreError::Kind::NoDriver, kDriver);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(deadlineMs);
    const std::vector<ServerAddress::Endpoint> places = address.endpoints(resolveHosts);
    QStringList failures;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto left =
            std::chrono::duration_cast<std::chrono::seconds>(deadline - Clock::now()).count();
        if (left <= 0)
            break;
        // What is left is shared by the places not tried yet.
        const int share = static_cast<int>(left / static_cast<qint64>(places.size() - i));
        const QString options = address.connectOptions(places[i], share);
        const Clock::time_point placeDeadline = std::min(
            deadline,
            Clock::now() + std::chrono::seconds(std::max(share, kShortestAddressTimeoutSeconds)));
        const Attempt attempt = tryEndpoint(options, db.userName(), db.password(), placeDeadline);
        if (!attempt.connected) {
            if (attempt.answer.code == kWrongPasswordCode)
                throw StoreError(StoreError::Kind::WrongPassword, db.userName(),
                                 attempt.answer.message);
            failures << attempt.failure;
            // A server that answered has spoken for the store; only one that did not is
            // replaced by the next place.
            if (!attempt.answer.code.isEmpty())
                break;
            continue;
        }
        db.setConnectOptions(options);
        if (!db.open())
            throw StoreError(StoreError::Kind::Unreachable, address.database(),
                             StoreError::messageOf(db.lastError()));
        applySessionSettings(db, lockTimeoutMs);
        return;
    }
    failures.removeDuplicates();
    throw StoreError(StoreError::Kind::Unreachable, address.database(),
                     cleanMessage(failures.join(QLatin1Char('\n'))));
}

void PostgresServer::open(QSqlDatabase& db, const QString& uri, int lockTimeoutMs) {
    openWithin(db, ServerAddress::parse(uri, UriUse::Tool), false, kConnectTimeoutSeconds * 1000,
               lockTimeoutMs);
}

bool PostgresServer::connectionLost(const QSqlDatabase& db) {
    PGconn* connection = handleOf(db);
    if (!connection || PQstatus(connection) == CONNECTION_BAD)
        return true;
    // A server that shut down has said goodbye and closed the socket. Reading what is there
    // (never waiting) finds the end of the socket behind the goodbye and marks the connection
    // bad before a statement is sent on it. An idle connection has nothing to read.
    pollfd socket{PQsocket(connection), POLLIN, 0};
    for (int reads = 0; reads < 16 && ::poll(&socket, 1, 0) > 0; ++reads) {
        if (!PQconsumeInput(connection) || PQstatus(connection) == CONNECTION_BAD)
            return true;
    }
    return false;
}

int PostgresServer::socketOf(const QSqlDatabase& db) {
    PGconn* connection = handleOf(db);
    return connection ? PQsocket(connection) : -1;
}

std::optional<qint64> PostgresServer::snapshotCounter(const QSqlDatabase& db) {
    // The snapshot names the next transaction to write and those still running: it moves when
    // a transaction starts writing and again when it ends, so a change committed after a read
    // is never taken for the state that read saw.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT pg_current_snapshot()::text")) || !query.next())
        return std::nullopt;
    const QByteArray snapshot = query.value(0).toString().toLatin1();
    query.finish();
    quint64 hash = 14695981039346656037ULL; // FNV-1a
    for (const char c : snapshot) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return static_cast<qint64>(hash);
}
