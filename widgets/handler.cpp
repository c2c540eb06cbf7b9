/*
 * Calls a handler and turns whatever it throws into a failure box and a false result, with
 * separate branches for Fault, standard exceptions and anything else.
 */
#include "widgets/handler.h"

#include "numbers/arith.h"
#include "numbers/faults.h"
#include "widgets/boxes.h"

#include <QString>

#include <exception>

bool runHandler(QWidget *owner, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const Fault &fault) {
        loadArithmeticSettings(); // the next handler computes from a clean state
        Boxes::failure(owner, fault.message());
        // An empty follow-up means no second box; otherwise it comes after the failure report
        // closes.
        if (!fault.followUp().isEmpty())
            Boxes::error(owner, fault.followUp());
    } catch (const std::exception &other) {
        Boxes::failure(owner, QString::fromLocal8Bit(other.what()));
    } catch (...) {
        Boxes::failure(owner, QStringLiteral("Unknown failure"));
    }
    return false;
}
