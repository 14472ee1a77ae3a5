#pragma once

// Whether the Esc key was pressed since the last query. Long loops (brace
// matching, table generation) poll it so the user can abort them; an
// application-wide key filter sets it.
bool EscPressed();
void SetEscPressed();
