/*
 * Checks that the fake host records each question it is asked and answers from its script.
 */
#include "testsupport.h"

class TestHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fakeHostAnswersFromScript()
    {
        TFakeHost& host = qmtest::InstallFakeHost();
        host.Answers = {TMsgResult::Yes};
        QCOMPARE(Host().Ask("Frage?", TMsgButtons::YesNo), TMsgResult::Yes);
        // The script holds one answer, so the test expects No for the second question.
        QCOMPARE(Host().Ask("Noch eine?", TMsgButtons::YesNo), TMsgResult::No);
        QCOMPARE(host.Messages, QStringList({"Frage?", "Noch eine?"}));
    }
};

QM_TEST_MAIN(TestHost)
#include "tst_host.moc"
