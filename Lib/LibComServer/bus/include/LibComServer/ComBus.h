// The automation server on the user's session bus.
//
// The program connects to the bus that started it (DBUS_STARTER_ADDRESS with DBUS_STARTER_BUS_TYPE=session) or
// else to DBUS_SESSION_BUS_ADDRESS; it never launches a bus of its own and takes only local (unix:) addresses. It
// claims the name "Kestrel.Automation" and offers:
// - each published class object at /Kestrel/ClassObject/<Class> ("Kestrel.IClassFactory": CreateInstance() -> o,
//   LockServer(b));
// - every automation object at /Kestrel/Object/<slot>_<generation> (its handle), with "Kestrel.<Interface>" (the
//   members of its interface and its bases: get_X, put_X and methods, the outs and the result returned in order)
//   and "Kestrel.IDispatch" (GetIDsOfNames, Invoke, QueryInterface, GetCoClassName, GetErrorInfo).
// - each enumerator a member hands out (a collection's _NewEnum) at /Kestrel/Enumerator/<n>, with
//   "Kestrel.IEnumVARIANT" (Next(u) -> (av, i hr), Skip(u) -> i hr, Reset, Clone -> o), held until the client that
//   got it leaves the bus.
// A failed call answers the D-Bus error "Kestrel.Error.<code>" (E_FAIL, DISP_E_MEMBERNOTFOUND ...) with the error
// object's description; an object whose owner has destroyed it answers "Kestrel.Error.ObjectGone", also when its
// path is an argument. Objects a client made through a class object go when the client leaves the bus.
//
// Calls arrive through the main loop of the thread that attached (the user-interface thread), nested loops
// included, and run there.
#pragma once

#include "LibPlatform/CString.h"

namespace LibComServer {

// Connects, offers the objects and claims the name. Nothing is attached when there is no address, the address is
// not local, the bus cannot be reached or another program holds the name: false with one line saying why.
bool AttachComBus(CString& message);
// Drops the name, withdraws the objects, destroys what clients made and ends the connection.
void DetachComBus();
bool IsComBusAttached();

// Runs before every call that arrives through the bus (the program clears its cancel flag there, as every way a
// command starts does); null for none.
using ComBusCallHook = void (*)();
void SetComBusCallHook(ComBusCallHook hook);
// Runs when a client leaves the bus while a call of it is still being served (it waits in a nested loop: a command
// that waits for input or shows its dialog), so that the program can cancel what waits for that client; null for
// none.
void SetComBusCallerLeftHook(ComBusCallHook hook);

// The number of objects that clients made through class objects and that live while those clients do.
size_t CountComBusClientObjects();
// The number of enumerators handed to clients that are still on the bus.
size_t CountComBusEnumerators();

}  // namespace LibComServer
