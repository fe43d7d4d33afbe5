var searchData=
[
  ['profile_0',['Profile',['../classOrvane_1_1Motion_1_1Profile.html',1,'Orvane::Motion']]],
  ['profiledata_1',['ProfileData',['../structOrvane_1_1Motion_1_1ProfileData.html',1,'Orvane::Motion']]],
  ['profileparameter_2',['ProfileParameter',['../structOrvane_1_1Motion_1_1Profile_1_1ProfileParameter.html',1,'Orvane::Motion::Profile']]]
];
