// "Database integrity check": renumbers elements whose element number is not their index.
#pragma once

namespace zuv {

class DiagramDatabase;
class Host;

void checkIntegrity(DiagramDatabase& db, Host& host);

}  // namespace zuv
