#!/usr/bin/perl
# capture_to_ansi.pl: turns a tmux pane capture (`tmux capture-pane -e -p -N`)
# into ANSI art that ansilove renders cell for cell: each row is placed with a
# cursor move (a full 80-column row followed by a newline would wrap twice),
# and every colour change becomes one complete SGR in the PC's terms, with
# bold for the bright foregrounds 90-97 that ansilove does not read.
use strict;
use warnings;

my ($fg, $fgBright, $bold, $bg, $blink) = (7, 0, 0, 0, 0);

sub Sgr {
  my @codes = length $_[0] ? split(/;/, $_[0]) : (0);
  while (@codes) {
    my $n = shift @codes;
    $n = 0 if $n eq '';
    if ($n == 0) { ($fg, $fgBright, $bold, $bg, $blink) = (7, 0, 0, 0, 0) }
    elsif ($n == 1) { $bold = 1 }
    elsif ($n == 22) { $bold = 0 }
    elsif ($n == 5) { $blink = 1 }
    elsif ($n == 25) { $blink = 0 }
    elsif ($n >= 30 && $n <= 37) { ($fg, $fgBright) = ($n - 30, 0) }
    elsif ($n >= 90 && $n <= 97) { ($fg, $fgBright) = ($n - 90, 1) }
    elsif ($n == 39) { ($fg, $fgBright) = (7, 0) }
    elsif ($n >= 40 && $n <= 47) { $bg = $n - 40 }
    elsif ($n >= 100 && $n <= 107) { $bg = $n - 100 }
    elsif ($n == 49) { $bg = 0 }
    elsif ($n == 38 || $n == 48) { my $kind = shift @codes // 5; splice(@codes, 0, $kind == 2 ? 3 : 1) }
  }
  return "\e[0" . ($fgBright || $bold ? ';1' : '') . ($blink ? ';5' : '') . ";3${fg};4${bg}m";
}

my $row = 0;
while (my $line = <STDIN>) {
  chomp $line;
  ++$row;
  $line =~ s/\e\[([0-9;]*)m/Sgr($1)/ge;
  print "\e[${row};1H$line";
}
print "\e[0m";
