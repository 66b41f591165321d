-- Run by scripts/ardour-sweep.sh inside ardour7-lua: a headless session (None (Dummy)
-- back end, buffer 256) with the plug-in on a track, while the simulated instrument
-- sweeps "A Pitch 2".
--
-- Arguments: session folder, the simulator's command FIFO, the simulator's log, and the
-- automation mode of "A Pitch 2": "manual" or "touch". In Touch mode an untouched lane
-- plays back, and a headless host takes no gestures from the plug-in, so the lane's value
-- wins there: that run only has to survive. In manual mode the host must follow the
-- instrument without sending anything back.
-- Prints "RESULT ..." lines and ends with exit status 0 (passed) or 1 (failed).

local sessionFolder, commandFifo, receivedLog, mode = arg[1], arg[2], arg[3], arg[4]
local pitch2, first, last = 1, 10, 69   -- program parameter 1, NRPN 18, range 0..120

local function finish (passed, text)
	print ((passed and "RESULT passed: " or "RESULT failed: ") .. text)
	close_session ()
	os.exit (passed and 0 or 1)
end

local function run (ms) ARDOUR.LuaAPI.usleep (ms * 1000) end

local function waitFor (condition, ms)
	for _ = 1, ms / 10 do
		if condition () then return true end
		run (10)
	end
	return condition ()
end

local function readLog ()
	local f = io.open (receivedLog, "r")
	if not f then return "" end
	local text = f:read ("*a")
	f:close ()
	return text
end

AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:set_sample_rate (48000)
AudioEngine:set_buffer_size (256)
assert (AudioEngine:start (false) == 0, "the dummy back end did not start")
assert (create_session (sessionFolder, "sweep", 48000), "no session")

local plugin = ARDOUR.LuaAPI.new_plugin (Session, "Prophet 12 Mdl Tonvex", ARDOUR.PluginType.VST3, "")
if plugin:isnil () then finish (false, "Ardour did not find the plug-in") end

local tracks = Session:new_audio_track (1, 2, nil, 1, "Instrument", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local track = tracks:front ()
track:add_processor_by_index (plugin, 0, nil, true)

local insert = plugin:to_insert ()
local _, _, descriptor = ARDOUR.LuaAPI.plugin_automation (plugin, pitch2)
print ("RESULT parameter " .. pitch2 .. ": " .. descriptor.label .. " " .. descriptor.lower .. ".." .. descriptor.upper)
if descriptor.label ~= "A Pitch 2" then finish (false, "parameter " .. pitch2 .. " is " .. descriptor.label) end

local control = insert:to_automatable ():automation_control (Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, pitch2), false)
control:set_automation_state (mode == "touch" and ARDOUR.AutoState.Touch or ARDOUR.AutoState.Off)

-- The plug-in opens the simulator's ports by itself (a JACK client of its own).
local function connected ()
	local lsp = io.popen ("JACK_NO_START_SERVER=1 jack_lsp -c 2>/dev/null")
	local text = lsp:read ("*a")
	lsp:close ()
	local inPort = text:match ("Prophet 12 Simulator:MIDI In\n(.-)\n%S") or ""
	local outPort = text:match ("Prophet 12 Simulator:MIDI Out\n(.-)\n%S") or text:match ("Prophet 12 Simulator:MIDI Out\n(.*)") or ""
	return inPort:find ("Tonvex", 1, true) ~= nil and outPort:find ("Tonvex", 1, true) ~= nil
end

if not waitFor (connected, 20000) then
	finish (false, "the plug-in never connected to the instrument")
end

local function hostValue ()
	local value = ARDOUR.LuaAPI.get_processor_param (plugin, pitch2)
	-- Ardour shows a stepped parameter in its own units: normalised or plain.
	return descriptor.upper <= 1.0 and value * 120 or value
end

-- Sixty values 12 ms apart, as a hand turning the knob.
local commands = io.open (commandFifo, "w")
for value = first, last do
	commands:write ("knob " .. pitch2 .. " " .. value .. "\nwait 12\n")
end
commands:flush ()

local settled = waitFor (function () return math.abs (hostValue () - last) < 0.5 end, 10000)
print ("RESULT host value " .. hostValue ())

-- A marker the host sends behind everything: "A Pitch 1" (NRPN 0) to 7. Once it has
-- arrived, whatever the plug-in sent before it has arrived too.
run (500)
ARDOUR.LuaAPI.set_processor_param (plugin, 0, descriptor.upper <= 1.0 and 7 / 120 or 7)
local marked = waitFor (function () return readLog ():find ("B0 26 07", 1, true) ~= nil end, 10000)
local log = readLog ()
commands:write ("quit\n")
commands:close ()

if not marked then finish (false, "the host's marker never reached the instrument") end
if mode == "touch" then finish (true, "Touch mode: the session ran through the sweep") end
if log:find ("B0 62 12", 1, true) then finish (false, "\"A Pitch 2\" was sent back to the instrument") end
if not settled then finish (false, "the host ended on " .. hostValue () .. ", the instrument on " .. last) end
finish (true, "nothing sent back; host and instrument on " .. last)
