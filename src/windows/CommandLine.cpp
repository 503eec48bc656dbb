// SPDX-License-Identifier: MIT
#include "windows/CommandLine.h"

#include <signal.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shared/Texts.h"

namespace veltrix {

namespace {

QCommandLineOption Hidden(const QString& name, const QString& value = {}) {
  QCommandLineOption option(name, QString(), value);
  option.setFlags(QCommandLineOption::HiddenFromHelp);
  return option;
}

// The options of QGuiApplication, QApplication and the X11 plugin, which the
// application takes out of argv itself.
void AddQtOptions(QCommandLineParser& parser) {
  for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
                           "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "display", "name",
                           "session", "style", "stylesheet", "qmljsdebugger"})
    parser.addOption(Hidden(QString::fromLatin1(name), QStringLiteral("value")));
  for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
    parser.addOption(Hidden(QString::fromLatin1(name)));
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv, std::string* stageCode) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  // Its words are the help's (cli.help).
  const QCommandLineOption stage(QStringLiteral("stage"), QString(), QStringLiteral("DIGITS"));
  parser.addOption(stage);
  parser.addOption(help);
  parser.addOption(version);
  AddQtOptions(parser);
  if (!parser.parse(arguments)) {
    std::fprintf(stderr, "veltrix: %s\nTry 'veltrix --help' for more information.\n",
                 qPrintable(parser.errorText()));
    return 2;
  }
  // Help and version win over anything else on the line, wherever they stand.
  // In the language of the locale, as the game's window would speak.
  if (parser.isSet(help)) {
    std::fputs(Text(Txt::CliHelp, LanguageFor(EnvironmentLanguages())), stdout);
    return 0;
  }
  if (parser.isSet(version)) {
    std::printf("veltrix %s\n", VELTRIX_VERSION);
    return 0;
  }
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr,
                 "veltrix: unexpected argument '%s': the game takes no file or other argument\n"
                 "Try 'veltrix --help' for more information.\n",
                 qPrintable(parser.positionalArguments().constFirst()));
    return 2;
  }
  if (stageCode && parser.isSet(stage)) *stageCode = parser.value(stage).toStdString();
  return std::nullopt;
}

namespace {

QStringList* held = nullptr;  // what Qt said while the application was made

std::string CannotOpen(const QString& why) {
  const QByteArray display = qgetenv("DISPLAY");
  const QString shown = display.isEmpty() ? QStringLiteral("not set")
                                          : QStringLiteral("\"%1\"").arg(QString::fromLocal8Bit(display));
  return QStringLiteral("veltrix: cannot open the game's window (%1); DISPLAY is %2\n")
      .arg(why, shown)
      .toStdString();
}

// Keeps Qt's messages while the application is made; a fatal one (no
// platform plugin could start) ends the program with one line saying why.
void HoldMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    if (held) held->append(message);
    return;
  }
  // The plugin's own first complaint says why ("could not connect to
  // display"); Qt's closing advice about reinstalling does not apply.
  const QString why =
      held && !held->isEmpty() ? held->constFirst() : message.section(QLatin1Char('\n'), 0, 0);
  const QByteArray display = qgetenv("DISPLAY");
  std::fprintf(stderr, "%s", CannotOpen(why.trimmed()).c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

// A display that takes the connection and never answers would hold the
// application's constructor for ever: past the limit the program ends with
// the one line of a display that cannot be opened. An alarm rather than a
// thread: with a second thread from the start, every library Qt maps in
// afterwards makes the kernel flush the other cores' address caches, some
// milliseconds of the start.
class DisplayWatch {
 public:
  explicit DisplayWatch(std::chrono::seconds limit) {
    Line() = CannotOpen(QStringLiteral("the display did not answer within %1 seconds").arg(limit.count()));
    struct sigaction expired {};
    expired.sa_handler = &Expired;
    sigemptyset(&expired.sa_mask);
    expired.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &expired, &before_);
    ::alarm(static_cast<unsigned>(limit.count()));
  }
  ~DisplayWatch() {
    ::alarm(0);
    sigaction(SIGALRM, &before_, nullptr);
  }
  DisplayWatch(const DisplayWatch&) = delete;
  DisplayWatch& operator=(const DisplayWatch&) = delete;

 private:
  // Written before the alarm is set, so the handler only writes it out.
  static std::string& Line() {
    static std::string line;
    return line;
  }
  static void Expired(int) {
    const std::string& line = Line();
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    ::_exit(1);
  }
  struct sigaction before_ {};
};

}  // namespace

std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv) {
  QStringList messages;
  held = &messages;
  const QtMessageHandler before = qInstallMessageHandler(HoldMessages);
  std::unique_ptr<QApplication> app;
  {
    const DisplayWatch watch(std::chrono::seconds(5));
    app = std::make_unique<QApplication>(argc, argv);
  }
  qInstallMessageHandler(before);
  held = nullptr;
  for (const QString& message : messages) std::fprintf(stderr, "%s\n", qPrintable(message));
  return app;
}

}  // namespace veltrix
