// Opening the store file, and several copies of the program writing it at once.
#include "store/Accounts.h"
#include "store/Connection.h"
#include "store/NewStore.h"
#include "store/Passwords.h"
#include "store/PostgresServer.h"
#include "store/Query.h"
#include "store/Statements.h"
#include "store/StoreError.h"
#include "support/TempStore.h"
#include "support/ThreadFlag.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Connection::OpenResult;

TEST(ConnectionTest, OpensOnlyAStoreThatHoldsTheThreeTables) {
    QTemporaryDir dir;
    const QString path = dir.filePath("qxreminder.mcm");
    EXPECT_EQ(Connection::open(path, "c1").result, OpenResult::Missing);
    EXPECT_FALSE(QFile::exists(path)) << "opening must never create the store";

    QFile junk(path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const auto notADatabase = Connection::open(path, "c1");
    EXPECT_EQ(notADatabase.result, OpenResult::CannotOpen);
    ASSERT_TRUE(notADatabase.error);
    EXPECT_FALSE(notADatabase.error->engineMessage().isEmpty());
    QFile::remove(path);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "raw");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("CREATE TABLE tbl_user(KeyID INTEGER)");
        db.close();
    }
    QSqlDatabase::removeDatabase("raw");
    EXPECT_EQ(Connection::open(path, "c1").result, OpenResult::CannotOpen);
    QFile::remove(path);

    NewStore::create(path);
    EXPECT_EQ(Connection::open(path, "c1").result, OpenResult::Opened);
    QSqlQuery mode(QSqlDatabase::database("c1"));
    ASSERT_TRUE(mode.exec("PRAGMA journal_mode"));
    ASSERT_TRUE(mode.next());
    EXPECT_EQ(mode.value(0).toString(), QStringLiteral("delete"));
    mode.finish();
    Connection::close("c1");
}

TEST(ConnectionTest, NewStoreHoldsTheAdministratorAndRefusesToOverwrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("store with blanks 中文.mcm");
    NewStore::create(path);
    EXPECT_THROW(NewStore::create(path), StoreError);
    ASSERT_EQ(Connection::open(path, "c2").result, OpenResult::Opened);
    Query query("c2");
    query.setStatement(Statements::kLogin);
    query.bindText("p1", NewStore::kAdminLogName);
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldAsInteger("IfAdmin"), 1);
    EXPECT_TRUE(Passwords::matches(NewStore::kAdminDefaultPassword, query.fieldAsString("UserPwd")));
    EXPECT_EQ(NewStore::kAdminDefaultPassword.size(), 1);
    EXPECT_TRUE(NewStore::kAdminDefaultPassword[0].isDigit());
    Connection::close("c2");
}

TEST(ConnectionTest, AStatementWaitsForAnotherCopysLockAndThenSucceeds) {
    TempStore store;
    const Session other = store.openSecondSession("other");
    QSqlQuery lock(QSqlDatabase::database(other.connectionName));

    std::atomic<int> waits{0};
    ThreadFlag opened;
    ThreadFlag locked;
    ThreadFlag waitingOrDone;
    Connection::setWaitObserver([&] {
        ++waits;
        waitingOrDone.raise();
    });
    std::atomic<bool> released{false};
    std::atomic<bool> wroteAfterRelease{false};
    std::atomic<bool> failed{false};
    std::thread writer([&] {
        // A connection belongs to the thread that opened it.
        if (Connection::open(store.filePath(), "waiter").result != OpenResult::Opened) {
            failed = true;
            opened.raise();
        } else {
            opened.raise();
            locked.await();
            try {
                Query query("waiter");
                query.setStatement(Statements::kInsertPermission);
                query.bindText("p1", "1");
                query.bindText("p", "111111111");
                query.execute();
                wroteAfterRelease = released.load();
            } catch (const StoreError&) {
                failed = true;
            }
        }
        Connection::close("waiter");
        waitingOrDone.raise();
    });
    // The other copy takes the write lock, as a long write would, and lets it go only once
    // the write is seen waiting for it.
    opened.await();
    EXPECT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
    locked.raise();
    EXPECT_TRUE(waitingOrDone.await());
    released = true;
    EXPECT_TRUE(lock.exec("COMMIT"));
    writer.join();
    Connection::setWaitObserver({});
    EXPECT_EQ(waits, 1) << "the write should have waited for the lock";
    EXPECT_FALSE(failed);
    EXPECT_TRUE(wroteAfterRelease) << "the write went through while the other copy held the lock";
    EXPECT_EQ(store.count("tbl_popdem"), 1);
}

TEST(ConnectionTest, TwoCopiesWritingAtOnceLoseNoWrite) {
    TempStore store;
    constexpr int kWritesPerCopy = 200;
    std::atomic<int> failures{0};
    auto copy = [&](const QString& name, int user) {
        {
            const auto outcome = Connection::open(store.filePath(), name);
            if (outcome.result != OpenResult::Opened) {
                failures += kWritesPerCopy;
                return;
            }
            Query query(name);
            for (int i = 0; i < kWritesPerCopy; ++i) {
                try {
                    query.setStatement(Statements::kInsertReminder);
                    query.bindText("p1", QString::number(user));
                    query.bindText("p2", QStringLiteral("写入 %1").arg(i));
                    query.bindLargeInt("p11", i);
                    query.execute();
                    // Readers between the writes, as the polls of a running copy do.
                    query.setStatement(Statements::kPollOrdinary);
                    query.bindInteger("p", user);
                    query.open();
                } catch (const StoreError&) {
                    ++failures;
                }
            }
        }
        Connection::close(name);
    };
    std::thread a(copy, QStringLiteral("copyA"), 1);
    std::thread b(copy, QStringLiteral("copyB"), 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(store.count("tbl_reminder"), 2 * kWritesPerCopy);
}

} // namespace

namespace {

void insertPermission(const QString& connection, const QString& user) {
    Query query(connection);
    query.setStatement(Statements::kInsertPermission);
    query.bindText("p1", user);
    query.bindText("p", "111111111");
    query.execute();
}

StoreError::Kind failureOf(const std::function<void()>& statement) {
    try {
        statement();
    } catch (const StoreError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "the statement should have failed";
    return StoreError::Kind::Refused;
}

TEST(ConnectionTest, AStoreDeletedRenamedOrReplacedIsNeverWrittenUntilReopened) {
    const struct {
        const char* what;
        std::function<void(const QString& path)> act;
        Connection::FileState state;
    } cases[] = {
        {"deleted", [](const QString& path) { QFile::remove(path); },
         Connection::FileState::Missing},
        {"renamed", [](const QString& path) { QFile::rename(path, path + ".old"); },
         Connection::FileState::Missing},
        {"replaced",
         [](const QString& path) {
             QFile::rename(path, path + ".old");
             NewStore::create(path);
         },
         Connection::FileState::Replaced},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempStore store;
        const QString name = store.session().connectionName;
        EXPECT_EQ(Connection::checkFile(name), Connection::FileState::Same);
        c.act(store.filePath());
        EXPECT_EQ(Connection::checkFile(name), c.state);
        EXPECT_EQ(failureOf([&] { insertPermission(name, "7"); }), StoreError::Kind::Missing);
        if (QFile::exists(store.filePath() + ".old")) {
            // Nothing reached the file the connection had open either.
            QFile::remove(store.filePath());
            QFile::rename(store.filePath() + ".old", store.filePath());
            ASSERT_EQ(Connection::reopen(name).result, OpenResult::Opened);
            EXPECT_EQ(store.count("tbl_popdem"), 0);
        } else {
            EXPECT_EQ(Connection::reopen(name).result, OpenResult::Missing);
            NewStore::create(store.filePath());
            ASSERT_EQ(Connection::reopen(name).result, OpenResult::Opened);
        }
        const quint64 opens = Connection::openCount(name);
        EXPECT_EQ(Connection::checkFile(name), Connection::FileState::Same);
        insertPermission(name, "7");
        EXPECT_EQ(Connection::openCount(name), opens);
    }
}

TEST(ConnectionTest, UnderNoWaitABusyStoreFailsAtOnceAndTheWaitIsObserved) {
    TempStore store;
    const Session other = store.openSecondSession("other");
    QSqlQuery lock(QSqlDatabase::database(other.connectionName));
    ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
    int waits = 0;
    Connection::setWaitObserver([&] { ++waits; });
    const QString name = store.session().connectionName;
    {
        Connection::NoWait noWait(name);
        EXPECT_EQ(failureOf([&] {
                      Query poll(name);
                      poll.setStatement(Statements::kPollOrdinary);
                      poll.bindInteger("p", 1);
                      poll.open();
                  }),
                  StoreError::Kind::Busy);
        EXPECT_EQ(waits, 0) << "it began to wait";
    }
    // Without it a statement waits, and says so once, before giving up on a lock that stays.
    EXPECT_EQ(failureOf([&] { insertPermission(name, "1"); }), StoreError::Kind::Busy);
    EXPECT_EQ(waits, 1);
    Connection::setWaitObserver({});
    ASSERT_TRUE(lock.exec("COMMIT"));
}

// Nothing else may write meanwhile.
class ChangeCounterAloneTest : public ::testing::TestWithParam<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, ChangeCounterAloneTest, ::testing::ValuesIn(TempStore::engines()),
                         TempStore::engineName);

TEST_P(ChangeCounterAloneTest, TheChangeCounterMovesWithEveryCommitAndOnlyThen) {
    TempStore store(Connection::kDefaultName, GetParam());
    const QString name = store.session().connectionName;
    const Session other = store.openSecondSession("other");
    const auto first = Connection::changeCounter(name);
    ASSERT_TRUE(first.has_value());
    Query read(name);
    read.setStatement(Statements::kSelectAllUsers);
    read.open();
    EXPECT_EQ(Connection::changeCounter(name), first) << "a read changes nothing";
    // Accounts: their names are in everybody's lists, on a server too.
    auto insertAccount = [](const QString& connection, const QString& login) {
        Query query(connection);
        query.setStatement(Statements::kInsertUser);
        for (const char* name : {"p1", "p2", "p4"})
            query.bindText(name, login);
        query.bindText("p3", Accounts::storedPassword("x"));
        query.bindInteger("p5", 0);
        query.execute();
    };
    insertAccount(other.connectionName, "counted2");
    const auto afterOther = Connection::changeCounter(name);
    EXPECT_NE(afterOther, first);
    insertAccount(name, "counted3");
    EXPECT_NE(Connection::changeCounter(name), afterOther);
    EXPECT_FALSE(Connection::changeCounter("never-opened").has_value());
}

} // namespace

namespace {

TEST(ConnectionTest, AServerUriBecomesTheDriversOptionsWithTlsABoundAndNeverAPassword) {
    EXPECT_EQ(Connection::engineOf("postgresql://db.example:5432/qx"), Engine::Postgres);
    EXPECT_EQ(Connection::engineOf("postgres://db.example/qx"), Engine::Postgres);
    EXPECT_EQ(Connection::engineOf("POSTGRESQL://db.example/qx"), Engine::Postgres);
    EXPECT_EQ(Connection::engineOf("/srv/share/postgresql/qxreminder.mcm"), Engine::Sqlite);

    using PostgresServer::ServerAddress;
    const struct {
        const char* uri;
        QStringList expected; // each of them, in any order
        QStringList absent;
    } cases[] = {
        // Over the network the server proves who it is, unless the URI says otherwise.
        {"postgresql://db.example:5432/qx",
         {"host='db.example'", "port='5432'", "dbname='qx'", "sslmode='verify-full'",
          "channel_binding='require'", "connect_timeout='4'", "tcp_user_timeout='10000'"},
         {"user="}},
        {"PostgreSQL://db.example/qx?sslmode=require",
         {"sslmode='require'"},
         {"channel_binding", "verify-full"}},
        // A local socket needs none of it.
        {"postgresql:///qx?host=/run/my%20sockets&connect_timeout=3",
         {"host='/run/my sockets'", "connect_timeout='3'"},
         {"sslmode", "channel_binding"}},
        {"postgresql://db.example/qx?connect_timeout=0", {"connect_timeout='4'"}, {}},
        {"postgresql://db.example/qx?connect_timeout=1", {"connect_timeout='2'"}, {}},
        {"postgresql://db.example/o'brien", {"dbname='o\\'brien'"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const ServerAddress address =
            ServerAddress::parse(QString::fromUtf8(c.uri), PostgresServer::UriUse::Program);
        const auto places = address.endpoints(false);
        ASSERT_EQ(places.size(), 1U);
        const QString options = address.connectOptions(places.front(), 4);
        for (const QString& option : c.expected)
            EXPECT_TRUE(options.contains(option)) << options.toStdString();
        for (const QString& option : c.absent)
            EXPECT_FALSE(options.contains(option)) << options.toStdString();
        EXPECT_EQ(options.count("connect_timeout="), 1);
    }

    const struct {
        const char* uri;
        StoreError::Kind kind;
    } refused[] = {
        {"postgresql://team:secret@db.example/qx", StoreError::Kind::PasswordInUri},
        {"postgresql://db.example/qx?password=secret", StoreError::Kind::PasswordInUri},
        {"postgresql://db.example/qx?sslpassword=secret", StoreError::Kind::PasswordInUri},
        {"postgresql://db.example/qx?hostaddr=10.0.0.9", StoreError::Kind::ForbiddenUriParameter},
        {"postgresql:///qx?service=team", StoreError::Kind::ForbiddenUriParameter},
        {"postgresql://team@db.example/qx", StoreError::Kind::UserInUri},
        {"postgresql://db.example/qx?options=-c%20a%3Db;c", StoreError::Kind::SemicolonInUri},
        {"postgresql://db.example", StoreError::Kind::BadUri},
        {"postgresql://[::1", StoreError::Kind::BadUri},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.uri);
        try {
            ServerAddress::parse(QString::fromUtf8(c.uri), PostgresServer::UriUse::Program);
            ADD_FAILURE() << "accepted";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_FALSE(QString::fromUtf8(error.what()).contains("secret")) << error.what();
        }
    }
    // The store tool runs as the server's administrator, whom its URI may name.
    EXPECT_NO_THROW(
        ServerAddress::parse("postgresql://root@db.example/qx", PostgresServer::UriUse::Tool));
    EXPECT_EQ(ServerAddress::printable("postgresql://root:secret@db.example/qx?sslpassword=x"),
              "postgresql://root@db.example/qx?sslpassword=***");
}

} // namespace
